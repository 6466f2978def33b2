# shellcheck shell=bash
# Sourced by the machinery's checks: a folder of the check's own in $work, gone when it ends;
# fail MESSAGE notes a failure and goes on, so that every case of a table is reported;
# finish MESSAGE ends the check, with code 1 after any failure and else with MESSAGE.
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$*"
}
