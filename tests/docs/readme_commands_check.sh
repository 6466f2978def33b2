#!/bin/sh
# The README's two commands are `./run` and `./test`, each a program at the top of the checkout,
# and `./test` as written there, started by its path from another folder, reads its stages
# without installing or building anything (an unknown stage ends it at once). The whole-program
# check program.run_from_another_folder_saves_there runs the README's `./run`.
# usage: readme_commands_check.sh CHECKOUT
set -u
checkout=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

commands=$(sh "$checkout/tests/docs/readme_commands.sh" "$checkout/README.md") || exit 1
[ "$commands" = "./run
./test" ] || fail "the README's commands are not ./run and ./test: $commands"
for command in $commands; do
    [ -x "$checkout/${command#./}" ] || fail "$command is no program in $checkout"
done

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$checkout/test" no-such-stage) >"$work/out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "./test no-such-stage ended with $status, not 2: $(cat "$work/out")"
[ "$(cat "$work/out")" = "No stage 'no-such-stage'. Stages: ci sanitize fuzz windows packages" ] ||
    fail "./test no-such-stage said: $(cat "$work/out")"
echo "the README's commands: $(echo $commands)"
