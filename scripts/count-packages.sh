#!/bin/bash
# Counts what ./test installs on a fresh Debian 12 machine, for the README's table: the packages
# apt would newly install and those it would upgrade (counted apart: an upgraded package is not a
# new one), and the download, once with only the packages named in scripts/packages.sh and once
# with apt's default (Recommends too). This machine has them all already, so the count is taken
# in a fresh Debian 12 root made by debootstrap, which apt inside only simulates: nothing is
# installed there, and the root stays fresh for the next count.
# With --time it also installs the named packages for real, as ./test does, into a throw-away
# copy of the root and prints how long apt took (download included).
# Usage: scripts/count-packages.sh [--time] [root]  (the root by default build/fresh-root; made
# with debootstrap when missing, from the mirror of this machine's sources)
set -eu
timed=
[ "${1:-}" = --time ] && { timed=yes; shift; }
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$here/build/fresh-root}
[ "$(id -u)" -eq 0 ] || { echo "count-packages.sh: chroot needs root" >&2; exit 1; }

sources=/etc/apt/sources.list.d/debian.sources
if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || { echo "count-packages.sh: install debootstrap" >&2; exit 1; }
    mirror=$(sed -n 's/^URIs: \(.*\/debian\)$/\1/p' "$sources" | head -1)
    debootstrap bookworm "$root" "${mirror:-http://deb.debian.org/debian}"
fi
# The same suites as this machine (bookworm, its updates and security fixes), as a fresh
# install has them.
rm -f "$root/etc/apt/sources.list"
cp "$sources" "$root/etc/apt/sources.list.d/debian.sources"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" apt-get update -qq

# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"
# Prints the new and upgraded packages and the download of apt-get install with the given
# options, and apt's own summary line to check them against.
count() {
    local plan uris new upgraded bytes
    # shellcheck disable=SC2086 # the list is split into package names on purpose
    plan=$(chroot "$root" apt-get install -s "$@" $KORVO_TEST_PACKAGES)
    # shellcheck disable=SC2086
    uris=$(chroot "$root" apt-get install -qq --print-uris "$@" $KORVO_TEST_PACKAGES)
    # "Inst name (version …)" is a new package; "Inst name [old version] (…)" an upgrade.
    new=$(grep -c '^Inst [^ ]* (' <<<"$plan" || true)
    upgraded=$(grep -c '^Inst [^ ]* \[' <<<"$plan" || true)
    # Each line: 'uri' file size checksum. apt's MB are 10^6 bytes.
    bytes=$(awk '{s += $3} END {printf "%d", s}' <<<"$uris")
    echo "$new new, $upgraded upgraded, $(awk -v b="$bytes" 'BEGIN {printf "%.0f", b / 1e6}') MB" \
        "to download (apt: $(grep '^[0-9]* upgraded, ' <<<"$plan"))"
}

echo "only the named packages: $(count --no-install-recommends)"
echo "with Recommends:         $(count)"

[ -n "$timed" ] || exit 0
# A real install, as ./test's would be, in a copy: services are not started in it, and /proc is
# there for the maintainer scripts that read it.
copy=$root.install
rm -rf --one-file-system "$copy"
cp -a "$root" "$copy"
trap 'umount "$copy/proc" 2>/dev/null; rm -rf --one-file-system "$copy"' EXIT
printf '#!/bin/sh\nexit 101\n' >"$copy/usr/sbin/policy-rc.d"
chmod +x "$copy/usr/sbin/policy-rc.d"
mount -t proc proc "$copy/proc"
start=$(date +%s)
# shellcheck disable=SC2086
chroot "$copy" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    $KORVO_TEST_PACKAGES >"$root.install.log" 2>&1 || { tail "$root.install.log"; exit 1; }
took=$(($(date +%s) - start))
echo "the install took $((took / 60)) min $((took % 60)) s (log: $root.install.log)"
