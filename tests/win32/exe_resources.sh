#!/usr/bin/env bash
# Reads the Windows exe back: it must carry exactly the manifest and the window's two pictures as
# raw data, no icon or version information of its own, be a 64-bit GUI program, and import
# nothing but DLLs that come with Windows.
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
24 1"
actual=$(sed -E "s/^--type=([0-9]+) --name='?([^' ]+)'? .*/\1 \2/" <<<"$listing" | sort)
[ "$actual" = "$expected" ] || fail "resources are not exactly the manifest and the two pictures: $actual"

for pair in "\$THIS.BACKGROUNDIMAGE background.png" "\$THIS.ICON icon.png"; do
    read -r name file <<<"$pair"
    wrestool -x --raw --type=10 --name="$name" "$exe" | cmp -s - "$pictures/$file" ||
        fail "resource $name differs from $file"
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

# The DLLs every Windows has (oleacc.dll is Active Accessibility, there since Windows 2000); a
# MinGW runtime DLL (libstdc++, libgcc, libwinpthread) is not one.
system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll ole32.dll oleaut32.dll oleacc.dll advapi32.dll shell32.dll windowscodecs.dll comdlg32.dll msimg32.dll "
imports=$(sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' <<<"$headers" | tr 'A-Z' 'a-z')
echo "imports:" $imports
[ -n "$imports" ] || fail "no imports found"
for dll in $imports; do
    [[ "$system_dlls" == *" $dll "* ]] || fail "imports $dll, which Windows does not bring"
done

[ "$failures" -eq 0 ] && echo "exe resources and imports: OK"
exit $((failures > 0))
