#!/usr/bin/env bash
# The whole benchmark suite in one run: start-up and memory against a window with the same controls
# built straight on the toolkit, and against a bare window of the same toolkit (Qt under Xvfb, Qt
# offscreen, Win32 under Wine), one save against the floor of the disk,
# the window's thread on Save (the script started through Wine and through the opener), the
# instructions to the first frame (callgrind), and the sizes of both programs. Installs what it needs, builds into build/bench and build/bench-windows,
# and prints markdown (also left in build/bench/results.md) for BENCHMARKS.md. RUNS=n sets the
# start-up repetitions per program (default 30).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
. scripts/packages.sh
. scripts/virtual-display.sh
# shellcheck disable=SC2086
korvo_install $KORVO_RUN_PACKAGES libbenchmark-dev xvfb xauth binutils valgrind \
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine wine64 || exit 1

runs=${RUNS:-30}
bench="$root/build/bench"
out="$bench/results.md"

cmake --preset bench >/dev/null && cmake --build --preset bench || exit 1
windows=1
{ cmake --preset windows -B build/bench-windows -DKORVO_TESTS=OFF -DKORVO_BENCH=ON >/dev/null &&
    cmake --build build/bench-windows; } || windows=0
wbench="$root/build/bench-windows/bench"

# Qt wants a private runtime folder; without one it warns on every start.
export XDG_RUNTIME_DIR="$bench/xdg-runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The loader itself, not the /usr/bin/wine script in front of it.
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)

xvfb_pid=
keeper_pid=
cleanup() {
    [ -n "$keeper_pid" ] && kill "$keeper_pid" 2>/dev/null
    [ "$windows" = 1 ] && wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

korvo_start_xvfb xvfb_pid || exit 1

if [ "$windows" = 1 ]; then
    korvo_make_wine_prefix "$root/build/bench-wine" || exit 1
    korvo_use_wine_prefix "$root/build/bench-wine"
    # Wine's server, services and desktop process stay up for the whole run, as on a desktop
    # where other Windows programs are open: Wine ends its desktop process when the last window
    # closes and would otherwise start it again inside every measured start.
    wineserver -p
    "$wine64" notepad.exe >/dev/null 2>&1 &
    keeper_pid=$!
    sleep 3
fi

harness="$bench/bench/startup_harness"
{
    echo "## Results"
    echo
    echo "Run $(date -u '+%Y-%m-%d %H:%M UTC') by \`bench/run.sh\` (RUNS=$runs)."
    echo
    echo "| machine | |"
    echo "| --- | --- |"
    echo "| CPU | $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors (\`nproc\`) |"
    echo "| RAM | $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) |"
    echo "| kernel | $(uname -sr) |"
    echo "| OS | $(. /etc/os-release && echo "$PRETTY_NAME") |"
    echo "| Qt | $(dpkg-query -W -f='${Version}' libqt6widgets6 2>/dev/null) (libqt6widgets6) |"
    echo "| Wine | $(wine --version 2>/dev/null) |"
    echo "| disk of build/bench | $(df -T "$bench" | awk 'NR == 2 {print $2 " on " $1}') |"
    echo
    echo "### Start-up to the first painted frame, and peak memory"
    echo
    echo "Against the same controls: the program against the floor with the same fifteen controls,"
    echo "texts, font, places and sizes, built straight on the toolkit (no picture, no icon, no"
    echo "platform/, no screen-reader names). Times and memory: median (min–max) of $runs starts each;"
    echo "ratio and memory above the floor: median over the rounds of the program against the floor"
    echo "started beside it (who goes first swaps every round), with the middle half of the rounds in"
    echo "brackets. Goals: start-up ≤ 1.10 × that floor and peak memory ≤ that floor + 1 MiB on Qt;"
    echo "≤ 1.05 × and + 0.5 MiB for Win32, which starts at the design cell from the pixels the build"
    echo "prepared."
    echo
    echo "| run | floor: same controls | program | ratio | floor peak RSS | program peak RSS | above floor | goal |"
    echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
} >"$out"

startup() { # label, [--goal RATIO MIB], floor command..., --program, program command...
    local label=$1
    shift
    "$harness" "$runs" "$label" "$@" 2>/dev/null >>"$out" ||
        echo "| $label | failed | | | | | | |" >>"$out"
}
pending="pending: Windows build failed — rerun \`bench/run.sh\`"
startup "Qt, Xvfb (xcb)" --goal 1.10 1 --floor "$bench/bench/same_controls" \
    --program "$bench/bench/startup_bench"
QT_QPA_PLATFORM=offscreen startup "Qt, offscreen" --goal 1.10 1 \
    --floor "$bench/bench/same_controls" --program "$bench/bench/startup_bench"
if [ "$windows" = 1 ]; then
    startup "Win32, Wine + Xvfb" --goal 1.05 0.5 --floor "$wine64" "$wbench/same_controls.exe" \
        --program "$wine64" "$wbench/startup_bench.exe"
else
    echo "| Win32, Wine + Xvfb | $pending | | | | | | |" >>"$out"
fi
{
    echo
    echo "Against a bare window of the same toolkit and size. Goal: peak memory ≤ the bare Win32"
    echo "window + 2 MiB."
    echo
    echo "| run | floor: bare window | program | ratio | floor peak RSS | program peak RSS | above floor | goal |"
    echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
} >>"$out"
startup "Qt, Xvfb (xcb)" --goal 0 0 --floor "$bench/bench/bare_window" \
    --program "$bench/bench/startup_bench"
QT_QPA_PLATFORM=offscreen startup "Qt, offscreen" --goal 0 0 \
    --floor "$bench/bench/bare_window" --program "$bench/bench/startup_bench"
if [ "$windows" = 1 ]; then
    startup "Win32, Wine + Xvfb" --goal 0 2 --floor "$wine64" "$wbench/bare_window.exe" \
        --program "$wine64" "$wbench/startup_bench.exe"
else
    echo "| Win32, Wine + Xvfb | $pending | | | | | | |" >>"$out"
fi
{
    echo
    echo "What the toolkit's controls cost by themselves, for reading the rows above: the bare window"
    echo "against the same window with one label, and against the floor with the same controls."
    echo
    echo "| run | bare window | the other floor | ratio | bare peak RSS | its peak RSS | above |"
    echo "| --- | --- | --- | --- | --- | --- | --- |"
} >>"$out"
startup "Qt, Xvfb (xcb): one label" --floor "$bench/bench/bare_window" \
    --program "$bench/bench/bare_window" --text
startup "Qt, Xvfb (xcb): the same controls" --floor "$bench/bench/bare_window" \
    --program "$bench/bench/same_controls"
if [ "$windows" = 1 ]; then
    startup "Win32, Wine + Xvfb: one label" --floor "$wine64" "$wbench/bare_window.exe" \
        --program "$wine64" "$wbench/bare_window.exe" --text
    startup "Win32, Wine + Xvfb: the same controls" --floor "$wine64" "$wbench/bare_window.exe" \
        --program "$wine64" "$wbench/same_controls.exe"
    # Wine's own processes for this prefix, shared by every program in it and not in the rows.
    shared=0
    for pid in $(pgrep -f 'wineserver|\.exe'); do
        grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$pid/environ" 2>/dev/null || continue
        [ "$pid" = "$keeper_pid" ] && continue
        kib=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        shared=$((shared + ${kib:-0}))
    done
    {
        echo
        echo "Not in the Wine rows: Wine's server, services and desktop process for the prefix (shared"
        echo "by all its programs, kept running through the run), together $((shared / 1024)) MiB peak RSS."
    } >>"$out"
fi

{
    echo
    echo "### Instructions to the first frame"
    echo
    echo "\`bench/callgrind.sh\`: millions of instructions, exact and repeatable. Qt offscreen, all"
    echo "threads; Win32 the whole process under Wine's loader, with Wine's server and desktop already"
    echo "running. The exe's own code is told apart by its addresses."
    echo
    echo "| program | instructions | of them in the exe's own code |"
    echo "| --- | --- | --- |"
} >>"$out"
for program in bare_window same_controls startup_bench; do
    QT_QPA_PLATFORM=offscreen bench/callgrind.sh "Qt: $program" "$bench/bench/$program" >>"$out"
done
if [ "$windows" = 1 ]; then
    for program in bare_window same_controls startup_bench; do
        bench/callgrind.sh "Win32: $program" "$wine64" "$wbench/$program.exe" >>"$out"
    done
fi

{
    echo
    echo "### Saving"
    echo
    echo "| what | program | floor | ratio | goal |"
    echo "| --- | --- | --- | --- | --- |"
} >>"$out"
save_dir="$bench/save-run"
rm -rf "$save_dir" && mkdir -p "$save_dir"
(cd "$save_dir" && "$bench/bench/save_bench" --benchmark_repetitions=20 \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1) |
    tee "$bench/save_bench.log" | grep '^| ' >>"$out"
ui_dir="$bench/ui-run"
rm -rf "$ui_dir" && mkdir -p "$ui_dir"
(cd "$ui_dir" && QT_QPA_PLATFORM=offscreen "$bench/bench/ui_block_bench" 50) 2>/dev/null |
    grep '^| ' >>"$out"

{
    echo
    echo "### Size"
    echo
    echo "| program | size | goal | libraries it loads |"
    echo "| --- | --- | --- | --- |"
} >>"$out"
linux="$bench/korvo_settings"
strip -o "$bench/korvo_settings.stripped" "$linux"
needed=$(readelf -d "$linux" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd, | sed 's/,/, /g')
all=$(ldd "$linux" | grep -c '=>')
printf '| Linux `korvo_settings` (RelWithDebInfo) | %s KiB with debug info, %s KiB stripped | — | NEEDED: %s (%s shared libraries in all, per ldd) |\n' \
    "$(($(stat -c %s "$linux") / 1024))" "$(($(stat -c %s "$bench/korvo_settings.stripped") / 1024))" \
    "$needed" "$all" >>"$out"
if [ "$windows" = 1 ]; then
    exe="$root/build/bench-windows/korvo_settings.exe"
    # Stripped as the zip ships it; the build's own exe keeps its symbol table.
    x86_64-w64-mingw32-strip -o "$bench/korvo_settings.stripped.exe" "$exe"
    shipped=$(stat -c %s "$bench/korvo_settings.stripped.exe")
    met="met"
    [ "$shipped" -le 1048576 ] || met="**missed by $(((shipped - 1048576) / 1024)) KiB**"
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | paste -sd, | sed 's/,/, /g')
    printf '| Windows `korvo_settings.exe` (MinSizeRel, static) | %s KiB (%s bytes) stripped, as shipped; %s KiB with its symbols | ≤ 1024 KiB stripped: %s | %s |\n' \
        "$((shipped / 1024))" "$shipped" "$(($(stat -c %s "$exe") / 1024))" "$met" "$dlls" >>"$out"
else
    echo "| Windows \`korvo_settings.exe\` | pending: rerun \`bench/run.sh\` once the Windows build works | ≤ 1024 KiB | |" >>"$out"
fi

echo
cat "$out"
