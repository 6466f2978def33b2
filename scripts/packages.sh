# Sourced by ./run and ./test: installs the Debian packages they need, and nothing from elsewhere.
# Only what is named here is installed: apt's Recommends (R, ffmpeg and many more behind
# diffoscope-minimal alone) are left out, so a package that is only recommended by another one
# must be named here with the reason it is needed.

# What building and running the Linux program needs; qt6-translations-l10n has Qt's Russian
# texts (a list's right-click menu), which the program loads at start.
KORVO_RUN_PACKAGES="cmake ninja-build g++ qt6-base-dev fonts-dejavu-core qt6-translations-l10n"
# What scripts/package.sh needs to make the .deb and the Windows zip: the MinGW-w64 cross build,
# stb_image and its resizer (libstb-dev), which decode and scale the Windows build's pictures, in
# the exe and in the tool that prepares their pixels, which the machine's own g++ builds, git for
# the last commit's time that every time stamp takes, zip, and dpkg's tools.
KORVO_PACKAGE_PACKAGES="$KORVO_RUN_PACKAGES dpkg-dev file git zip binutils xz-utils
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 libstb-dev"
# What the whole test suite needs on top: GoogleTest, the fault tools (strace; setpriv and mount
# from util-linux, and its setarch, which starts the Windows tests' Wine without address space
# randomization; setfacl/getfacl, setfattr/getfattr, chattr), clang for the fuzz run with
# libclang-rt-14-dev (libFuzzer and the sanitizers' runtimes it links, only recommended by clang's
# own packages), a virtual display and its tools (xauth, which xvfb-run needs; xdotool drives the
# window, xprop of x11-utils reads its class, imagemagick's import takes scripts/screenshots.sh's
# pictures), the X fixed font of xfonts-base (its 6x13 cell is the design cell the Qt window is
# measured at), Xlib's headers (libx11-dev) for the helper that closes the window as a window
# manager would, the desktop's accessibility bus and a reader of it, Wine to run the Windows build
# with Wine's own fonts (fonts-wine, only recommended by Wine: the tests' Wine prefix gets its
# Tahoma), icoutils (wrestool reads the exe's resources back), the checkers of the .deb, its manual
# pages and the Windows zip, and diffoscope to show where two builds of the packages differ.
# python3-xlib runs the test's clipboard manager, xclip reads the clipboard.
# weston is a Wayland desktop to run the program on, with Qt's Wayland plugin (qt6-wayland); qt6ct
# and qt6-gtk-platformtheme are the Qt platform themes that bring a desktop's dark palettes (qt6ct's
# "darker" scheme, GTK's Adwaita:dark) which the captions are measured under.
# fonts-dejavu-extra has DejaVu Sans Condensed, the narrow desktop font the window is tried at: a
# narrow font with Cyrillic that leaves fontconfig's sans-serif at DejaVu Sans, which is what Wine
# draws with when a prefix has no Tahoma. lld links the Linux test programs faster than ld.
# The file systems of a player's stick or Windows disk, mounted through FUSE in a test's own folder
# (the kernel's vfat, exfat and ntfs3 may be missing where the suite runs): fusefat with mkfs.fat
# from dosfstools, exfat-fuse with exfatprogs' mkfs.exfat, ntfs-3g (mkntfs is in it), and fuse3
# for fusermount3, which unmounts them again.
# kwin-wayland is KDE Plasma's Wayland desktop, which draws the title bars itself, with its Breeze
# title bars from kwin-style-breeze, to check that the program draws none there; kwin-x11 is its
# window manager on X11, where the fixed window must keep its size; mutter is GNOME's Wayland
# desktop, which leaves the title bars to the program as weston does.
# sshfs and openssh-server: the game folder on a share, sshfs to a private sshd of the test's own
# on 127.0.0.1, whose connection a test cuts under the running program.
KORVO_TEST_PACKAGES="$KORVO_PACKAGE_PACKAGES libgtest-dev googletest strace util-linux acl attr e2fsprogs clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick xfonts-base libx11-dev icoutils
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 wine wine64 fonts-wine
  desktop-file-utils appstream unzip lintian man-db diffoscope-minimal python3-xlib xclip
  fonts-dejavu-extra lld fusefat dosfstools exfat-fuse exfatprogs ntfs-3g fuse3
  weston qt6-wayland qt6ct qt6-gtk-platformtheme kwin-wayland kwin-style-breeze
  kwin-x11 mutter sshfs openssh-server"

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
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
