#!/usr/bin/env bash
# Runs a command inside a private network namespace, so that nothing it sends
# can reach a real network: loopback plus two test networks made of veth
# pairs that lead nowhere else.
#   kvtest0  192.168.1.10/24   (peer kvtest0p)
#   kvtest1  10.20.30.40/16    (peer kvtest1p)
set -euo pipefail

# The marker alone is not trusted: set by hand, or inherited by a shell
# started in here, it would put the test networks (and every test) on the
# machine's own. A namespace of this script's making has no IPv4 address but
# loopback's until the networks below are added; anywhere else, a new one.
foreign_addresses() { ip -o -4 addr show | awk '$2 != "lo"'; }
if [ "${KELVANE_IN_NETNS:-}" != 1 ] || [ -n "$(foreign_addresses)" ]; then
    flags=(--net)
    [ "$(id -u)" -ne 0 ] && flags+=(--map-root-user)
    exec unshare "${flags[@]}" env KELVANE_IN_NETNS=1 "$0" "$@"
fi

ip link set lo up
add_network() {
    ip link add "$1" type veth peer name "$1p"
    ip addr add "$2" brd + dev "$1"
    ip link set "$1p" up
    ip link set "$1" up
}
add_network kvtest0 192.168.1.10/24
add_network kvtest1 10.20.30.40/16

exec "$@"
