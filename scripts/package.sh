#!/usr/bin/env bash
# Builds the packages into dist/: the .deb from a native build, the Windows zip (with the exe
# beside it) from a MinGW-w64 cross build, and SHA256SUMS over all of them. Installs the Debian
# packages it needs first. Usage: scripts/package.sh [linux|windows]  (both when not given)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
. scripts/packages.sh
# shellcheck disable=SC2086
korvo_install $KORVO_PACKAGE_PACKAGES

which=${1:-both}
dist=$here/dist
rm -rf "$dist"
mkdir -p "$dist"

# The presets' build folders, unless told otherwise (KORVO_LINUX_BUILD, KORVO_WINDOWS_BUILD). A
# Linux build folder that is named and already configured keeps its configuration: ./test names
# its ci suite's, whose program is the same bytes as the native preset's (warnings as errors
# change no output; the second, native, build from a clone checks that).
linux_build=${KORVO_LINUX_BUILD:-build/native}
windows_build=${KORVO_WINDOWS_BUILD:-build/windows}
if [ "$which" != windows ]; then
    if [ -z "${KORVO_LINUX_BUILD:-}" ] || [ ! -f "$linux_build/CMakeCache.txt" ]; then
        cmake --preset native -B "$linux_build" >/dev/null
    fi
    cmake --build "$linux_build" --target dist
    cp "$linux_build"/dist/*.deb "$dist/"
fi
if [ "$which" != linux ]; then
    cmake --preset windows -B "$windows_build" >/dev/null
    cmake --build "$windows_build" --target dist
    cp "$windows_build"/dist/*.zip "$windows_build/dist/korvo_settings.exe" "$dist/"
fi

(cd "$dist" && sha256sum -- * >SHA256SUMS.tmp && mv SHA256SUMS.tmp SHA256SUMS)
echo
echo "Packages in $dist:"
(cd "$dist" && for f in *; do [ "$f" = SHA256SUMS ] || echo "  $dist/$f"; done)
echo "SHA-256 ($dist/SHA256SUMS):"
sed 's/^/  /' "$dist/SHA256SUMS"
