#!/usr/bin/env bash
# Proves that the tests fail when the program is wrong: plants realistic single faults, one at a
# time, in a copy of the tree, rebuilds it and runs the suite, and prints which faults the suite
# caught and which survived. Run on demand (it takes minutes); it is not part of ./test.
#
#   scripts/mutation-run.sh            # every fault of the table
#   scripts/mutation-run.sh NAME...    # only these
#   scripts/mutation-run.sh --list     # the table's names
#
# The copy lives in build/mutation/tree and keeps its builds between runs, so each fault costs one
# incremental rebuild. A fault's find-text must occur exactly once in its file and the mutant must
# build; otherwise the fault is an error of the table, never "caught". Exit status: 0 when every
# fault was caught, 1 when one survived or the table has an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
copy="$root/build/mutation/tree"
logs="$root/build/mutation/logs"

# ---- The table ----
# fault NAME SUITE FILE FIND REPLACE: SUITE is native (ci preset, ctest) or wine (the Windows
# build's suite under Wine). FIND and REPLACE are exact texts; ⏎ stands for a line break.
names=() suites=() files=() finds=() replaces=()
fault() {
    names+=("$1") suites+=("$2") files+=("$3") finds+=("${4//⏎/$'\n'}") replaces+=("${5//⏎/$'\n'}")
}

# Bytes and lookup.
fault grass-high-and-very-high-swapped native settings/selectors.cpp \
    '{"Высокие", R"(    <GrassQuality value="1" />)"},⏎          {"Очень высокие", R"(    <GrassQuality value="2" />)"},' \
    '{"Высокие", R"(    <GrassQuality value="2" />)"},⏎          {"Очень высокие", R"(    <GrassQuality value="1" />)"},'
fault shadow-high-yields-1 native settings/selectors.cpp \
    '{"Высокие", R"(    <ShadowQuality value="2" />)"}' \
    '{"Высокие", R"(    <ShadowQuality value="1" />)"}'
fault shadow-off-yields-1 native settings/selectors.cpp \
    '{"Откл.", R"(    <ShadowQuality value="0" />)"}' \
    '{"Откл.", R"(    <ShadowQuality value="1" />)"}'
fault lookup-by-prefix native settings/selectors.cpp \
    'if (row.text == text)' \
    'if (text.starts_with(row.text))'
fault line-2-ends-in-crlf native settings/settings_file.cpp \
    'out += i == 1 ? "\n" : "\r\n";' \
    'out += "\r\n";'
fault water-and-grass-slots-swapped native settings/settings_file.cpp \
    'Line{water},⏎    Line{grass},' \
    'Line{grass},⏎    Line{water},'

# The window's table, Save and the script start.
fault script-started-before-the-save native window/mainform.cpp \
    'save();⏎    const std::optional<ScriptNotice> notice = start_companion_script();' \
    'const std::optional<ScriptNotice> notice = start_companion_script();⏎    save();'
fault label2-white-background-removed native window/mainform.cpp \
    '{grass,         &mainform::label2, {328, 13, 38, 13},  0, Color::White,   Color::Black,' \
    '{grass,         &mainform::label2, {328, 13, 38, 13},  0, Color::Default, Color::Black,'
fault label6-see-through native window/mainform.cpp \
    '{directx,       &mainform::label6, {285, 95, 81, 13},  6, Color::Default, Color::Default,' \
    '{directx,       &mainform::label6, {285, 95, 81, 13},  6, Color::Transparent, Color::Default,'
fault about-text-one-blank-removed native window/mainform.cpp \
    'которые нам нужны. \n 2.' \
    'которые нам нужны.\n 2.'
fault footer-73-blanks native window/mainform.cpp \
    'std::string(74, '"' '"')' \
    'std::string(73, '"' '"')'
fault caption-of-water-misspelt native settings/selectors.cpp \
    '"Вода",' \
    '"Вода ",'
fault directx-level-with-its-caption native window/mainform.cpp \
    '&mainform::directx,       {372, 92, 163, 21}, 7},' \
    '&mainform::directx,       {372, 95, 163, 21}, 7},'
fault vsync-text-set-before-its-items native window/mainform.cpp \
    'box.AddItems({selector.options.begin(), selector.options.end()});⏎        Place(box, std::string(selector.name), row.selector_bounds, row.selector_tab_index);⏎        box.SetText(std::string(selector.initial_text));' \
    'box.SetText(std::string(selector.initial_text));⏎        box.AddItems({selector.options.begin(), selector.options.end()});⏎        Place(box, std::string(selector.name), row.selector_bounds, row.selector_tab_index);'
fault save-button-tab-index-3 native window/mainform.cpp \
    'Place(*button1, "button1", {407, 119, 128, 23}, 2);' \
    'Place(*button1, "button1", {407, 119, 128, 23}, 3);'

# Layout and the pictures.
fault scaling-truncates native platform/layout.cpp \
    'return static_cast<int>(std::lround(v * k));' \
    'return static_cast<int>(v * k);'
fault zoom-truncates native platform/layout.cpp \
    'return static_cast<int>((2 * a * b + c) / (2 * c));' \
    'return static_cast<int>(a * b / c);'

# Dialogs and controls.
fault escape-in-the-error-dialog-quits native platform/qt/error_dialog.cpp \
    'box.setEscapeButton(resume);' \
    'box.setEscapeButton(quit);'
fault enter-adds-the-typed-text-to-the-list native platform/qt/controls.cpp \
    'box->setInsertPolicy(QComboBox::NoInsert);' \
    'box->setInsertPolicy(QComboBox::InsertAtBottom);'
fault white-drawn-light-grey native platform/qt/controls.cpp \
    'return Qt::white;' \
    'return Qt::lightGray;'

# File replacement and the script start.
fault temporary-file-left-behind native platform/posix/temporary_file.cpp \
    'if (!renamed && !name.empty())⏎        ::unlinkat(folder, name.c_str(), 0);' \
    'if (!renamed && !name.empty()) {⏎    }'
fault old-files-mode-lost native platform/posix/rights.cpp \
    'mode_t mode = old.st_mode & permission_bits;' \
    'mode_t mode = read_write_for_all;'
fault link-to-a-missing-file-followed native platform/posix/path_walk.cpp \
    'if (error == ENOENT && last && !through_link_)' \
    'if (error == ENOENT && last)'
fault opener-given-the-whole-command native platform/posix/command_interpreter.cpp \
    'std::string file = command.substr(start.size());' \
    'std::string file = command;'
fault wine-left-in-the-players-ascii-locale native platform/posix/command_interpreter.cpp \
    'shown}, environment.data())' \
    'shown}, environ)'
fault unreadable-script-handed-to-wine native platform/posix/command_interpreter.cpp \
    'if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)' \
    'if (false)'

# Windows only, through the Wine suite.
fault windows-escape-in-the-error-dialog-quits wine platform/win32/error_dialog.cpp \
    '{IDNO, Widen(texts::error_quit)}}, IDYES);' \
    '{IDNO, Widen(texts::error_quit)}}, IDNO);'
fault windows-read-only-file-replaced wine platform/win32/file_system.cpp \
    'if (attributes & FILE_ATTRIBUTE_READONLY)⏎        FailWith(shown, texts::ReadOnlyFile(Reason(ERROR_ACCESS_DENIED)));⏎' \
    ''
fault windows-white-drawn-near-white wine platform/win32/gdi.cpp \
    '{Color::White, -1, RGB(255, 255, 255), WHITE_BRUSH},' \
    '{Color::White, -1, RGB(240, 240, 240), WHITE_BRUSH},'

# ---- The run ----
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${names[@]}"
    exit 0
fi
# --check: only that every find-text occurs exactly once, in the tree as it is; builds nothing.
if [ "${1:-}" = "--check" ]; then
    bad=0
    for i in "${!names[@]}"; do
        text=$(cat "$root/${files[$i]}" 2>/dev/null; printf x) || text=x
        text=${text%x}
        rest=${text//"${finds[$i]}"/}
        count=$(((${#text} - ${#rest}) / ${#finds[$i]}))
        [ "$count" -eq 1 ] || { echo "ERROR ${names[$i]}: its text occurs $count times in ${files[$i]}"; bad=1; }
    done
    [ "$bad" -eq 0 ] && echo "all ${#names[@]} faults found"
    exit "$bad"
fi
selected=("$@")
wanted() {
    [ ${#selected[@]} -eq 0 ] && return 0
    local name
    for name in "${selected[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}
for name in "${selected[@]}"; do
    printf '%s\n' "${names[@]}" | grep -qxF -- "$name" || { echo "no fault named $name" >&2; exit 2; }
done

mkdir -p "$copy" "$logs"

# The copy gets the tree's files as they are now (committed or not) and loses the ones the tree
# no longer has. Files that did not change keep their times, so ninja rebuilds only what differs;
# a copied file gets a new time, never its old one, which could be older than a mutant's build.
sync_copy() {
    local file
    declare -A keep=()
    while IFS= read -r -d '' file; do
        [ -f "$root/$file" ] || continue
        keep[$file]=1
        if ! cmp -s "$root/$file" "$copy/$file"; then
            mkdir -p "$(dirname "$copy/$file")"
            cp "$root/$file" "$copy/$file"
        fi
    done < <(cd "$root" && git ls-files -z --cached --others --exclude-standard)
    while IFS= read -r -d '' file; do
        file=${file#./}
        [ -n "${keep[$file]:-}" ] || rm -f "$copy/$file"
    done < <(cd "$copy" && find . -path ./build -prune -o -type f -print0)
}

applied=
original=
cleanup() {
    # An interrupted run leaves no fault planted.
    if [ -n "$applied" ]; then printf '%s' "$original" >"$applied"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

preset_of() { [ "$1" = wine ] && echo windows || echo ci; }

build() { # SUITE LOG
    local preset
    preset=$(preset_of "$1")
    (cd "$copy" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j2) \
        >"$2" 2>&1
}

# Runs the suite; the packaging checks are left out, no fault here concerns them. The limit only
# keeps a fault that hangs the program from hanging the run. Natively two at a time; the Windows
# suite as the copy's scripts/test-windows.sh runs it, in Wine slots of its own with the copy's
# own Wine prefixes: its tests need a slot's display and prefix, and its last one the slots. As
# few slots as it makes (OMP_NUM_THREADS=1), since each is a copy of the prefix that the copy keeps.
run_tests() { # SUITE LOG
    local options=(-E '^packaging\.' --timeout 300 --stop-on-failure --output-on-failure)
    if [ "$1" = wine ]; then
        (
            unset KORVO_WINE_PREFIX KORVO_WINE_PREFIX_WITHOUT_TAHOMA
            OMP_NUM_THREADS=1 timeout 1200 "$copy/scripts/test-windows.sh" "${options[@]}"
        ) >>"$2" 2>&1
    else
        timeout 1200 ctest --test-dir "$copy/build/ci" "${options[@]}" -j2 >>"$2" 2>&1
    fi
}

sync_copy
declare -A baseline_done=()
results=()
caught=0 survived=0 errors=0

for i in "${!names[@]}"; do
    name=${names[$i]} suite=${suites[$i]} file=${files[$i]}
    wanted "$name" || continue
    log="$logs/$name.log"

    # The unmutated tree must build and pass, or every fault would look caught.
    if [ -z "${baseline_done[$suite]:-}" ]; then
        echo "--- baseline ($suite)"
        if ! build "$suite" "$logs/baseline-$suite.log" || ! run_tests "$suite" "$logs/baseline-$suite.log"; then
            echo "the unmutated tree fails its $suite suite: see $logs/baseline-$suite.log" >&2
            exit 1
        fi
        baseline_done[$suite]=1
    fi

    target="$copy/$file"
    if [ ! -f "$target" ]; then
        results+=("ERROR     $name: no file $file")
        errors=$((errors + 1))
        continue
    fi
    original=$(cat "$target"; printf x)
    original=${original%x}
    find=${finds[$i]}
    rest=${original//"$find"/}
    count=$(((${#original} - ${#rest}) / ${#find}))
    if [ "$count" -ne 1 ]; then
        results+=("ERROR     $name: its text occurs $count times in $file")
        errors=$((errors + 1))
        continue
    fi
    echo "--- $name ($suite)"
    applied=$target
    printf '%s' "${original/"$find"/"${replaces[$i]}"}" >"$target"
    if ! build "$suite" "$log"; then
        results+=("ERROR     $name: the mutant does not build (see $log)")
        errors=$((errors + 1))
    elif run_tests "$suite" "$log"; then
        results+=("SURVIVED  $name")
        survived=$((survived + 1))
    else
        failed=$(grep -E '^\s+[0-9]+ - ' "$log" | head -3 | sed -E 's/^\s+[0-9]+ - //; s/ \(.*//' |
            paste -sd ',' | sed 's/,/, /g')
        results+=("caught    $name: ${failed:-the suite failed}")
        caught=$((caught + 1))
    fi
    printf '%s' "$original" >"$target"
    applied=
done

echo
printf '%s\n' "${results[@]}"
echo "caught $caught, survived $survived, errors in the table $errors"
[ "$survived" -eq 0 ] && [ "$errors" -eq 0 ]
