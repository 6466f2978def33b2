# Sourced (POSIX sh) by the checks that run the whole Linux program as a player does, on an X
# server of their own: program_check.sh, wine_check.sh and atspi_check.sh.

. "$(dirname "$0")/../../scripts/virtual-display.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# korvo_needs TOOL...: the check fails, never skips, without its tools.
korvo_needs() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
}

work=
xvfb_pid=
program_pid=
# Whatever way the check ends: the program (once $program_pid is set), what the check itself
# started (its korvo_more_cleanup, where it has one), the X server, and $work with everything in
# it, read-only files included.
korvo_cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    command -v korvo_more_cleanup >/dev/null && korvo_more_cleanup
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ -n "$work" ]; then
        chmod -R u+w "$work" 2>/dev/null
        rm -rf "$work"
    fi
}

# korvo_make_work: a folder of the check's own in $work, gone when the check ends.
korvo_make_work() {
    work=$(mktemp -d) || fail "no temporary directory"
    trap korvo_cleanup EXIT
}

# korvo_display: an X server of the check's own, where the program draws as on a desktop (not
# on Qt's off-screen platform, which the suites use).
korvo_display() {
    korvo_start_xvfb xvfb_pid 1024x768x24 || fail "no virtual display"
    unset QT_QPA_PLATFORM
}
