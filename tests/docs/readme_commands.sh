#!/bin/sh
# Prints the commands of the README's "Build from source" block, one a line, without their
# comments: what a newcomer types, for the checks that run them. Fails where there is no block.
# usage: readme_commands.sh README.md
set -u
awk '
    /^## / { section = ($0 == "## Build from source") }
    section && /^```/ { if (inside) exit; inside = 1; next }
    section && inside { sub(/[ \t]*#.*/, ""); if ($0 != "") { print; found = 1 } }
    END { exit !found }
' "$1" || { echo "FAIL: $1 has no command block under \"## Build from source\"" >&2; exit 1; }
