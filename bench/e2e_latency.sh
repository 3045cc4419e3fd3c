#!/usr/bin/env bash
# End-to-end timing of the generator: the real program (Release build) sends
# system time as ArtTimeCode inside the private network namespace; a minimal
# C sender that sleeps to each frame start sends the same datagram beside it;
# a receiver on the veth peer takes both with kernel receive timestamps.
# Both are measured in the same run, so the machine's noise hits both.
#
#   bench/e2e_latency.sh [--seconds 60] [--type 3] [--load] [--sender-fifo]
#                        [--program-ordinary] [--all-networks] [--same-instant]
#                        [--sender-deaf] [--build build-rel] [--display :N]
#
# The program sends on the sender's network only, so both send one datagram
# a frame; --all-networks keeps the default of every network (here two).
# --load keeps every core busy with a spinning process of ordinary priority.
# --sender-fifo runs the sender SCHED_FIFO 10 too, as the program's threads.
# --program-ordinary denies the program real-time scheduling, as a user
# without the rtprio limit has it: both then run with the ordinary scheduler.
# --display runs the window on that X display (xcb) instead of offscreen.
# The sender sends each value half a frame after its frame starts, and its
# lateness is counted from there: sent at the same instant, the two meet in
# the kernel, where the second finds the path's memory warm from the first
# and both contend for its locks. --same-instant sends them together.
# The sender listens on its port as a node must (the program's node hears
# the polls on 6454), so the local copy of each of its broadcasts comes back
# to it as the program's come back to the program's node, and a socket
# filter drops them, as the node's does. --sender-deaf sends from a socket
# that hears nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/program_in_netns.sh"

arguments=("$@")
seconds=60 type=3 load=0 fifo=0 ordinary=0 all=0 same=0 deaf=0 build="$root/build-rel" display=""
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --type) type="$2"; shift 2 ;;
        --load) load=1; shift ;;
        --sender-fifo) fifo=1; shift ;;
        --program-ordinary) ordinary=1; shift ;;
        --all-networks) all=1; shift ;;
        --same-instant) same=1; shift ;;
        --sender-deaf) deaf=1; shift ;;
        --build) build="$(realpath -m "$2")"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
case "$type" in
    0) word=24fps fps=24 ;; 1) word=25fps fps=25 ;; 2) word=30drop fps=30 ;; 3) word=30fps fps=30 ;;
    *) echo "--type must be 0 .. 3" >&2; exit 2 ;;
esac
after=$([ "$same" = 1 ] && echo 0 || echo $((1000000000 / fps / 2)))

if ! bench_inside; then
    bench_prepare "$build"
    bench_reenter "$0" "${arguments[@]}"
fi

bench_scratch "$display" # the defaults send on every interface
if [ "$all" = 0 ]; then
    # The store's organisation is the host of the maker's web address.
    host="$(sed -n 's|^KELVANE_WEB_ADDRESS:STRING=https://\([^/:]*\).*|\1|p' "$build/CMakeCache.txt")"
    mkdir -p "$XDG_CONFIG_HOME/$host"
    printf '[General]\nartnet_interface_name=192.168.1.10\n' > "$XDG_CONFIG_HOME/$host/ArtnetKelvane.conf"
fi
# Without CAP_SYS_NICE and with an rtprio limit of 0 (no RealtimeKit in the
# namespace) the program falls back to the ordinary scheduler.
[ "$ordinary" = 1 ] && bench_program_prefix=(setpriv --bounding-set=-sys_nice prlimit --rtprio=0:0 --)
bench_start_program "$build" "$scratch/program.log" "$scratch/program.err" \
    systemtime "$word" artnet noplaylist noupdatecheck verbose
program=$bench_program

if [ "$load" = 1 ]; then
    for _ in $(seq "$(nproc)"); do
        bash -c 'while :; do :; done' &
        bench_pids+=("$!")
    done
fi
sleep 1 # the load settles; the receiver waits for the first values

$([ "$fifo" = 1 ] && echo chrt -f 10) "$build/bench-e2e/timecode_sender" --after "$after" \
    $([ "$deaf" = 0 ] && echo --listen) 192.168.1.255 6455 "$type" $((seconds + 3)) &
sender=$!
bench_pids+=("$sender")
sleep 1

echo "$(date -u +%FT%TZ), type $type, $seconds s, program sends on $([ "$all" = 1 ] && echo "every network" || echo "the sender's network"), sender $([ "$fifo" = 1 ] && echo SCHED_FIFO 10 || echo ordinary) $([ "$after" = 0 ] && echo "at the frame start" || echo "$((after / 1000)) µs after it") $([ "$deaf" = 0 ] && echo listening || echo deaf), load $([ "$load" = 1 ] && echo "$(nproc) spinning processes" || echo none), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
out="$("$build/bench-e2e/timecode_receiver" kvtest0p "$seconds" program=6454 sender=6455+"$after" \
    --cpu program="$program" --cpu sender="$sender")"
echo "$out"
echo "program threads (class, real-time priority):"
ps -L -o tid=,cls=,rtprio=,comm= -p "$program" | sed 's/^/    /'

# The goals, as ratios to the minimal sender in this same run.
echo "$out" | awk '
    $2 == "values" { p50[$1] = $7; p99[$1] = $9; bad[$1] = $15 + $17 }
    $2 == "spacing" { spacing[$1] = $7 }
    $2 == "CPU" {
        cpu[$1] = $3
        for (i = 1; i <= NF; ++i) if ($i == "calculator" || $i == "artnet") mine[$1] += $(i + 1)
    }
    END {
        printf "goal p99 <= sender p99 + 0.1 ms: %.3f <= %.3f  %s\n", p99["program"], p99["sender"] + 0.1, (p99["program"] <= p99["sender"] + 0.1) ? "met" : "NOT met"
        printf "goal p50 <= 0.3 ms: %.3f  %s\n", p50["program"], (p50["program"] <= 0.3) ? "met" : "NOT met"
        printf "goal spacing error p50 < 0.05 ms: %.3f  %s\n", spacing["program"], (spacing["program"] < 0.05) ? "met" : "NOT met"
        printf "goal no frame skipped or repeated: %d  %s\n", bad["program"], (bad["program"] == 0) ? "met" : "NOT met"
        printf "goal calculator + node threads <= 1.3 x sender CPU: %.2f %% <= %.2f %% (%.2f x)  %s\n", mine["program"], 1.3 * cpu["sender"], mine["program"] / cpu["sender"], (mine["program"] <= 1.3 * cpu["sender"]) ? "met" : "NOT met"
        printf "goal whole process <= 3 x sender CPU: %.2f %% <= %.2f %% (%.2f x)  %s\n", cpu["program"], 3 * cpu["sender"], cpu["program"] / cpu["sender"], (cpu["program"] <= 3 * cpu["sender"]) ? "met" : "NOT met"
    }'
