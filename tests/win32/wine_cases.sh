# Sourced (bash) by the shell tests that run their cases in a Wine slot (save_faults.sh,
# save_rights.sh, mounted_folders.sh, concurrent_saves.sh): the prefix and a running wineserver
# before the first case, and each case's failures counted, the case named by $case.

# A limit or a trace a case sets must not reach the wineserver: one runs before any case (exit 2
# from -p means one already does).
korvo_wine_ready() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c" ] || { echo "FAIL: no Wine prefix"; exit 1; }
    wineserver -p 2>/dev/null
    wine cmd /c exit >/dev/null 2>&1 || { echo "FAIL: Wine does not start"; exit 1; }
}

failures=0
fail() {
    echo "FAIL [$case]: $*"
    failures=$((failures + 1))
}
