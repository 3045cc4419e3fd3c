#!/usr/bin/env bash
# The absent-target run: the real program (Release build, system time,
# 30 FPS, verbose) sends its time code to one live target beside N targets
# that are switched off (addresses on the link that nobody has, so the
# system asks for their hardware address and never hears), for N in turn.
# The live target, 192.168.1.2, is a network namespace of its own at the far
# end of kvtest0 that answers the address lookup; the receiver there counts
# every ArtTimeCode that reaches it, and the frames missing between them.
# The absent ones are 192.168.1.100 and up.
#
#   bench/absent_targets.sh [--absent "0 3 10 60"] [--seconds 600] [--build build-rel]
#
# Per N: values received, frames skipped and repeated at the live target,
# lateness against the frame's start, the system's count of sends refused
# for a full send buffer (UdpSndbufErrors) over the run, the program's CPU,
# and the program's report lines about targets that do not answer.
# Exit status 1 when a frame was skipped at the live target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/program_in_netns.sh"

arguments=("$@")
counts="0 3 10 60" seconds=600 build="$root/build-rel"
while [ $# -gt 0 ]; do
    case "$1" in
        --absent) counts="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --build) build="$(realpath -m "$2")"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

if ! bench_inside; then
    bench_prepare "$build"
    bench_reenter "$0" "${arguments[@]}"
fi

live=192.168.1.2
bench_scratch "" # offscreen

# The live target's namespace: kvtest0p moves there and answers for $live.
unshare --net sleep 1000000 &
peer=$!
bench_pids+=("$peer")
for _ in $(seq 50); do
    [ "$(readlink "/proc/$peer/ns/net")" != "$(readlink /proc/self/ns/net)" ] && break
    sleep 0.1
done
in_peer() { nsenter --net="/proc/$peer/ns/net" "$@"; }
ip link set kvtest0p netns "$peer"
in_peer ip link set lo up
in_peer ip addr add "$live/24" dev kvtest0p
in_peer ip link set kvtest0p up

udp_counter() { # the named counter of /proc/net/snmp's Udp lines
    awk -v name="$1" '$1 == "Udp:" && !header { for (i = 2; i <= NF; ++i) column[$i] = i; header = 1; next }
                      $1 == "Udp:" { print $column[name]; exit }' /proc/net/snmp
}

echo "$(date -u +%FT%TZ), one live target ($live) beside absent ones, $seconds s each, 30 FPS," \
    "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-7s %8s %8s %9s %-24s %12s %8s %s\n' absent values skipped repeated "lateness p50/p99/max ms" \
    SndbufErrors "CPU %" "reports (does not answer / again)"
failed=0
for absent in $counts; do
    targets=$live
    for i in $(seq 0 $((absent - 1))); do targets="$targets,192.168.1.$((100 + i))"; done
    log="$scratch/program-$absent.log"
    bench_start_program "$build" "$log" "$scratch/program-$absent.err" systemtime 30fps artnet noplaylist \
        noupdatecheck verbose targets "$targets"
    program=$bench_program
    sleep 2 # started and sending
    sndbuf_before=$(udp_counter SndbufErrors)
    in_peer "$build/bench-e2e/timecode_receiver" kvtest0p "$seconds" program=6454 --cpu program="$program" \
        > "$scratch/receiver-$absent.txt" || true
    sndbuf=$(($(udp_counter SndbufErrors) - sndbuf_before))
    kill -TERM "$program"
    for _ in $(seq 300); do bench_alive "$program" || break; sleep 0.1; done
    gone=$(grep -c "does not answer on the network" "$log" || true)
    back=$(grep -c "answers on the network again" "$log" || true)
    awk -v absent="$absent" -v sndbuf="$sndbuf" -v gone="$gone" -v back="$back" '
        $2 == "values" { values = $3; p50 = $7; p99 = $9; max = $11; skipped = $15; repeated = $17 }
        $2 == "CPU" { cpu = $3 }
        END {
            if (values == "") { values = "none"; skipped = repeated = p50 = p99 = max = cpu = "-" }
            printf "%-7s %8s %8s %9s %-24s %12s %8s %s / %s\n", absent, values, skipped, repeated,
                   p50 "/" p99 "/" max, sndbuf, cpu, gone, back
            exit (values == "none" || skipped > 0)
        }' "$scratch/receiver-$absent.txt" || failed=1
done
exit "$failed"
