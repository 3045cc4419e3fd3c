#!/usr/bin/env bash
# Runs a command with a /dev/shm of its own. JACK keeps its table of servers
# there, shared by every user's process: a server that was killed leaves its
# entry behind, and after eight of them no server starts. A test's own table
# begins empty and goes with it.
set -euo pipefail
if [ "${KELVANE_PRIVATE_SHM:-}" != 1 ]; then
    flags=(--mount --propagation private)
    [ "$(id -u)" -ne 0 ] && flags+=(--map-root-user)
    if unshare "${flags[@]}" true 2>/dev/null; then
        exec unshare "${flags[@]}" env KELVANE_PRIVATE_SHM=1 "$0" "$@"
    fi
    echo "private-shm.sh: no mount namespace here; JACK's shared table is used" >&2
    exec "$@"
fi
mount -t tmpfs -o mode=1777 kelvane-shm /dev/shm
exec "$@"
