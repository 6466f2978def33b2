# shellcheck shell=bash
# Sourced by save_faults.sh and save_rights.sh, which start Wine's server themselves to make it
# fail on purpose: under strace, or with a library preloaded. They wait for that server to listen,
# not for a fixed time: a program started before it would start a server of its own, without the
# fault.

# Whether process `pid` is this prefix's server, listening in the prefix's server folder (named
# after the prefix's device and inode, in hex).
listening_server() {
    local device inode
    read -r device inode < <(stat -c '%d %i' "$WINEPREFIX")
    [ "$(basename "$(readlink "/proc/$1/cwd")")" = "$(printf 'server-%x-%x' "$device" "$inode")" ] &&
        [ -S "/proc/$1/cwd/socket" ]
}

# wait_for_traced_server: waits until the server this prefix's programs find is a wineserver whose
# parent is strace.
wait_for_traced_server() {
    local pid until=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$until" ]; do
        for pid in $(pgrep '^wineserver'); do
            [ "$(ps -o comm= -p "$(ps -o ppid= -p "$pid" | tr -d ' ')" 2>/dev/null)" = strace ] || continue
            listening_server "$pid" && return 0
        done
        sleep 0.1
    done
    return 1
}

# wait_for_server PID: waits until the server started as PID is the one this prefix's programs find.
wait_for_server() {
    local until=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$until" ]; do
        listening_server "$1" && return 0
        sleep 0.1
    done
    return 1
}
