# shellcheck shell=bash
# Sourced by save_faults.sh and save_rights.sh, which start Wine's server under strace to make it
# fail on purpose. wait_for_traced_server: waits until that server is the one this prefix's programs
# find, a wineserver whose parent is strace, listening in the prefix's server folder. A fixed wait
# was too short on a loaded machine: the program then started a server of its own, untraced.
wait_for_traced_server() {
    local device inode folder pid until=$((SECONDS + 30))
    # Wine's server folder is named after the prefix's device and inode, in hex.
    read -r device inode < <(stat -c '%d %i' "$WINEPREFIX")
    folder=$(printf 'server-%x-%x' "$device" "$inode")
    while [ "$SECONDS" -lt "$until" ]; do
        for pid in $(pgrep '^wineserver'); do
            [ "$(ps -o comm= -p "$(ps -o ppid= -p "$pid" | tr -d ' ')" 2>/dev/null)" = strace ] || continue
            [ "$(basename "$(readlink "/proc/$pid/cwd")")" = "$folder" ] || continue
            [ -S "/proc/$pid/cwd/socket" ] && return 0
        done
        sleep 0.1
    done
    return 1
}
