#!/usr/bin/env bash
# The namespace script trusts its marker only in a namespace of its own
# making: with the marker set where another network has an address, it must
# still make a fresh namespace for the command and leave that network alone.
# Runs its own namespace, so nothing here touches the one it was started in.
set -euo pipefail
netns="$1"
if [ "${KELVANE_IN_NETNS:-}" != 1 ]; then
    echo "makes network namespaces: run inside scripts/netns.sh" >&2
    exit 1
fi
seen="$(unshare --net bash -c '
    set -euo pipefail
    ip link set lo up
    ip link add kvmark0 type veth peer name kvmark0p
    ip addr add 192.0.2.77/24 brd + dev kvmark0
    ip link set kvmark0 up
    KELVANE_IN_NETNS=1 "$0" ip -o -4 addr show
    echo "outside:"
    ip -o -4 addr show' "$netns")"
inside="${seen%%outside:*}"
outside="${seen#*outside:}"
fail() { echo "$1"; echo "$seen"; exit 1; }
grep -q "192.168.1.10/24" <<< "$inside" || fail "the command did not get the test networks"
grep -q "192.0.2.77" <<< "$inside" && fail "the command ran on the network the script was started on"
grep -q "192.168.1.10" <<< "$outside" && fail "the test networks were added to the network the script was started on"
echo "ok"
