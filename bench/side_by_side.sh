#!/usr/bin/env bash
# Two builds of the program at the same time, each in a private network
# namespace of its own, sending system time at 30 FPS: the CPU that the
# calculator's thread and the whole process take a frame, read from each
# thread's schedstat. Run side by side, both meet the same noise of the
# machine, which moves a single run of bench/e2e_latency.sh by a fifth;
# so a change of a few per cent shows here where it hides there.
#
#   bench/side_by_side.sh BUILD_A BUILD_B [--seconds 40] [--pairs 3]
#
# A BUILD is a build directory with app/kelvane in it (Release, as
# bench/e2e_latency.sh builds it). Each pair starts the two at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/program_in_netns.sh"

if [ "${1:-}" = --one ]; then
    # Inside a namespace: one build, one run.
    build="$2" seconds="$3" label="$4"
    bench_inside || { echo "--one runs only inside scripts/netns.sh" >&2; exit 2; }
    bench_scratch ""
    host="$(sed -n 's|^KELVANE_WEB_ADDRESS:STRING=https://\([^/:]*\).*|\1|p' "$build/CMakeCache.txt")"
    mkdir -p "$XDG_CONFIG_HOME/$host"
    printf '[General]\nartnet_interface_name=192.168.1.10\n' > "$XDG_CONFIG_HOME/$host/ArtnetKelvane.conf"
    bench_start_program "$build" /dev/null "$scratch/program.err" systemtime 30fps artnet noplaylist noupdatecheck
    sleep 3 # started, and the first frames out
    calculator="$(ps -L -o tid=,comm= -p "$bench_program" | awk '$2 == "calculator" { print $1 }')"
    [ -n "$calculator" ] || { echo "$label: no calculator thread" >&2; exit 1; }
    whole() { cat /proc/"$bench_program"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { print s }'; }
    calculatorBefore="$(cut -d' ' -f1 "/proc/$bench_program/task/$calculator/schedstat")" wholeBefore="$(whole)"
    sleep "$seconds"
    calculatorAfter="$(cut -d' ' -f1 "/proc/$bench_program/task/$calculator/schedstat")" wholeAfter="$(whole)"
    frames=$((seconds * 30))
    printf '%s  calculator %d µs a frame  whole process %d µs a frame\n' "$label" \
        $(((calculatorAfter - calculatorBefore) / frames / 1000)) $(((wholeAfter - wholeBefore) / frames / 1000))
    exit 0
fi

[ $# -ge 2 ] || { sed -n '2,13p' "$0" >&2; exit 2; }
a="$(realpath "$1")" b="$(realpath "$2")"
shift 2
seconds=40 pairs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --pairs) pairs="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
for build in "$a" "$b"; do
    [ -x "$build/app/kelvane" ] || { echo "no program in $build" >&2; exit 2; }
done
echo "$(date -u +%FT%TZ), $pairs pairs of $seconds s, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "A $a"
echo "B $b"
for _ in $(seq "$pairs"); do
    "$root/scripts/netns.sh" "$0" --one "$a" "$seconds" A &
    first=$!
    "$root/scripts/netns.sh" "$0" --one "$b" "$seconds" B &
    second=$!
    wait "$first" "$second"
done
