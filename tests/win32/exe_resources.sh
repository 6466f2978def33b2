#!/usr/bin/env bash
# Reads the Windows exe back: it must carry exactly the manifest, the window's two pictures and the
# pixels the build prepared from them as raw data, no icon or version information of its own, be a
# 64-bit GUI program of at most 1 MiB, and import exactly the KnownDLLs it needs.
# Usage: exe_resources.sh korvo_settings.exe resources-folder
set -u
exe=$1
pictures=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Resource compilers keep names in capitals; FindResourceW finds them whatever the case asked.
listing=$(wrestool -l "$exe") || fail "wrestool cannot read $exe"
echo "$listing"
expected="10 \$THIS.BACKGROUNDIMAGE
10 \$THIS.ICON
10 MAINFORM/\$THIS.BACKGROUNDIMAGE
10 MAINFORM/\$THIS.ICON
24 1"
actual=$(sed -E "s/^--type=([0-9]+) --name='?([^' ]+)'? .*/\1 \2/" <<<"$listing" | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
    fail "resources are not exactly the manifest, the two pictures and their pixels: $actual"

for pair in "\$THIS.BACKGROUNDIMAGE background.png" "\$THIS.ICON icon.png"; do
    read -r name file <<<"$pair"
    wrestool -x --raw --type=10 --name="$name" "$exe" | cmp -s - "$pictures/$file" ||
        fail "resource $name differs from $file"
done

# The prepared pixels: each size as its width and height (4 bytes each, least significant first)
# and 4 bytes a pixel. The background as zooming draws it at the design cell, 176 x 176; the icon
# at 32 x 32 and 16 x 16.
sizes() { # resource name: the sizes it holds, "WxH" each, in order
    local data at=0 total
    data=$(mktemp) || return 1
    wrestool -x --raw --type=10 --name="$1" "$exe" >"$data"
    total=$(stat -c %s "$data")
    while [ "$at" -lt "$total" ]; do
        read -r w h < <(od -An -tu4 -j "$at" -N 8 "$data")
        printf '%sx%s ' "$w" "$h"
        at=$((at + 8 + w * h * 4))
    done
    [ "$at" -eq "$total" ] || printf 'and %s bytes too many' "$((at - total))"
    rm -f "$data"
}
for pair in "MAINFORM/\$THIS.BACKGROUNDIMAGE 176x176" "MAINFORM/\$THIS.ICON 32x32 16x16"; do
    read -r name want <<<"$pair"
    held=$(sizes "$name" | xargs)
    [ "$held" = "$want" ] || fail "resource $name holds '$held', not the pixels at '$want'"
done

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
grep -Eq 'requestedExecutionLevel[^>]*level="asInvoker"' <<<"$manifest" || fail "manifest: not asInvoker"
grep -Eq 'requestedExecutionLevel[^>]*uiAccess="false"' <<<"$manifest" || fail "manifest: uiAccess is not false"
grep -qi 'Common-Controls' <<<"$manifest" && fail "manifest asks for the common controls"
grep -qi 'dpiAware' <<<"$manifest" && fail "manifest declares DPI awareness"
grep -qi '<dependency' <<<"$manifest" && fail "manifest has a dependency"

headers=$(x86_64-w64-mingw32-objdump -p "$exe") || fail "objdump cannot read $exe"
grep -q 'file format pei-x86-64' <<<"$headers" || fail "not an x86-64 PE file"
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" || fail "not a GUI program"

# Exactly these imports, all KnownDLLs: Windows loads them from System32 whatever lies beside the
# exe. Everything else (Active Accessibility, COM) is loaded from System32 when first needed, and
# a MinGW runtime DLL (libstdc++, libgcc, libwinpthread) is not one of them.
expected_imports="advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll"
imports=$(sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' <<<"$headers" | tr 'A-Z' 'a-z' | sort | xargs)
echo "imports: $imports"
[ "$imports" = "$expected_imports" ] ||
    fail "imports '$imports', not exactly the KnownDLLs '$expected_imports'"
for dll in ole32.dll oleaut32.dll oleacc.dll windowscodecs.dll; do
    [[ " $imports " == *" $dll "* ]] && fail "imports $dll, which would load at every start"
done

# One file, small: at most 1 MiB as the zip ships it, stripped.
stripped=$(mktemp) || fail "no temporary file"
x86_64-w64-mingw32-strip -o "$stripped" "$exe" || fail "cannot strip a copy of $exe"
size=$(stat -c %s "$stripped")
rm -f "$stripped"
echo "size, stripped: $size bytes"
[ "$size" -le 1048576 ] || fail "the stripped exe is $size bytes, more than 1 MiB"

[ "$failures" -eq 0 ] && echo "exe resources and imports: OK"
exit $((failures > 0))
