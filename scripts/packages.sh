# Sourced by ./run and ./test: installs the Debian packages they need, and nothing from elsewhere.

# What building and running the Linux program needs.
KORVO_RUN_PACKAGES="cmake ninja-build g++ qt6-base-dev fonts-dejavu-core"
# What scripts/package.sh needs to make the .deb and the Windows zip: the MinGW-w64 cross build
# (with stb_image from libstb-dev, which decodes the exe's pictures), git for the last commit's
# time that every time stamp takes, zip, and dpkg's tools.
KORVO_PACKAGE_PACKAGES="$KORVO_RUN_PACKAGES dpkg-dev file git zip binutils xz-utils
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 icoutils libstb-dev"
# What the whole test suite needs on top: GoogleTest, the fault tools (strace; setpriv and mount
# from util-linux; setfacl/getfacl, setfattr/getfattr, chattr), a virtual display, the desktop's
# accessibility bus and a reader of it, Wine to run the Windows build, the checkers of the .deb,
# its manual pages and the Windows zip, and diffoscope to show where two builds of the packages
# differ. python3-xlib runs the test's clipboard manager, xclip reads the clipboard.
KORVO_TEST_PACKAGES="$KORVO_PACKAGE_PACKAGES libgtest-dev googletest strace util-linux passwd acl attr e2fsprogs clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick xfonts-base libx11-dev
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 wine wine64
  desktop-file-utils appstream unzip lintian man-db diffoscope-minimal python3-xlib xclip"

korvo_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}
