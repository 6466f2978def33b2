#!/bin/sh
# desktop-file-validate <entry>, failing on its warnings and hints too: it exits 0 for those.
out=$(desktop-file-validate "$1" 2>&1)
rc=$?
[ -z "$out" ] || printf '%s\n' "$out"
[ "$rc" -eq 0 ] && [ -z "$out" ]
