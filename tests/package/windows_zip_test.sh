#!/bin/bash
# windows_zip_test.sh <zip> [sums file, default SHA256SUMS beside the zip]
# The zip holds exactly the exe, command.bat, README.txt and LICENSE.txt in one folder, sorted,
# all at one time with fixed modes and no extra fields; the sums file vouches for the zip and for
# the exe inside it; the exe's header checksum is right; the exe needs no DLL that Windows does
# not bring, since the zip ships none; the text files keep the CR LF line ends Notepad and cmd
# expect.
set -u
zip=$1
sums=${2:-$(dirname "$zip")/SHA256SUMS}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$zip" ] || fail "no zip at $zip"
[ -f "$sums" ] || fail "no sums file at $sums"

top=$(basename "$zip" .zip)
unzip -Z1 "$zip" >"$tmp/got"
printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/command.bat" "$top/korvo_settings.exe" >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "zip contents or their order differ (- expected, + in the zip)"
# Every entry: made on Unix, one time, a fixed mode, no extra field (owners, more times).
unzip -Zv "$zip" >"$tmp/verbose"
[ "$(grep -c 'file last modified on (DOS date/time)' "$tmp/verbose")" -eq 4 ] ||
    fail "unzip -Zv does not list 4 entries"
[ "$(grep 'file last modified on (DOS date/time)' "$tmp/verbose" | sort -u | wc -l)" -eq 1 ] ||
    fail "entries carry different times"
grep 'length of extra field:' "$tmp/verbose" | grep -v ' 0 bytes' && fail "entries carry extra fields"
grep 'Unix file attributes' "$tmp/verbose" | grep -vE '\((100644|100755) octal\)' &&
    fail "entries have modes other than 0644 and 0755"
unzip -Zl "$zip" "$top/korvo_settings.exe" | grep -q '^-rwxr-xr-x' || fail "the exe is not 0755"
unzip -q "$zip" -d "$tmp/x" || fail "unzip failed"
d=$tmp/x/$top

sum_of() { awk -v f="$1" '$2 == f || $2 == "*" f {print $1}' "$sums"; }
[ "$(sum_of "$(basename "$zip")")" = "$(sha256sum <"$zip" | cut -d' ' -f1)" ] ||
    fail "the sum of $(basename "$zip") in $sums is wrong or missing"
[ "$(sum_of korvo_settings.exe)" = "$(sha256sum <"$d/korvo_settings.exe" | cut -d' ' -f1)" ] ||
    fail "the sum of korvo_settings.exe in $sums is not that of the exe in the zip"

file -b "$d/korvo_settings.exe" | grep -q '^PE32+ executable (GUI) x86-64' ||
    fail "korvo_settings.exe is not a 64-bit Windows GUI program: $(file -b "$d/korvo_settings.exe")"
# Wine brings the DLLs Windows has; anything else (the MinGW runtime, say) would have to be shipped.
windlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
[ -f "$windlls/kernel32.dll" ] || fail "no Wine system DLLs in $windlls to compare with"
x86_64-w64-mingw32-objdump -p "$d/korvo_settings.exe" | sed -n 's/^\s*DLL Name: //p' |
    tr '[:upper:]' '[:lower:]' | LC_ALL=C sort -u >"$tmp/dlls"
[ -s "$tmp/dlls" ] || fail "found no imported DLLs in korvo_settings.exe"
while read -r dll; do
    [ -f "$windlls/$dll" ] || fail "the exe needs $dll, which Windows does not bring and the zip does not ship"
done <"$tmp/dlls"

for f in command.bat README.txt LICENSE.txt; do
    [ "$(tr -cd '\n' <"$d/$f" | wc -c)" -gt 0 ] || fail "$f is empty"
    grep -q $'[^\r]$' "$d/$f" && fail "a line of $f does not end in CR LF"
done
LC_ALL=C grep -q '[^ -~'$'\r'']' "$d/command.bat" && fail "command.bat is not plain ASCII"
[ "$(head -c3 "$d/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "README.txt lacks the UTF-8 byte-order mark older Notepad needs to show Russian"
# The PE checksum: the 16-bit words of the file summed with end-around carry, the checksum
# field itself (at the PE header + 88) left out, plus the file's length.
exe=$d/korvo_settings.exe
pe=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
stored=$(od -An -tu4 -j$((pe + 88)) -N4 "$exe" | tr -d ' ')
computed=$(od -An -v -tu2 -w2 "$exe" | awk -v skip=$(((pe + 88) / 2)) -v size="$(stat -c %s "$exe")" '
    NR - 1 != skip && NR - 1 != skip + 1 { s += $1; s = (s % 65536) + int(s / 65536) }
    END { s = (s % 65536) + int(s / 65536); print s + size }')
[ "$stored" = "$computed" ] || fail "the exe's header checksum $stored is not its file's, $computed"
echo "zip: $(wc -l <"$tmp/got") files, sums match, DLLs: $(tr '\n' ' ' <"$tmp/dlls")"
