#!/usr/bin/env bash
# The attack run: the real program (Release build, system time, 30 FPS,
# verbose) inside the private network namespace takes a flood from the
# namespace's second address (10.20.30.40 on kvtest1, to 192.168.1.10),
# while the receiver on kvtest0p measures its ArtTimeCode broadcasts for the
# whole flood. Resident memory and CPU time are read from /proc before and
# after the flood; at the end the program must still run and answer ArtPoll.
#
#   bench/attack_run.sh [--flood artnet|osc-bundle] [--rate N] [--seconds 60]
#                       [--messages 2707] [--build build-rel] [--output file|pipe]
#
# --flood artnet (the default): artnet_load's mix of Art-Net and junk
# datagrams, 50,000 a second unless --rate says otherwise. osc-bundle: OSC
# on, with 10.20.30.40 an allowed sender, and osc_flood sends bundles of
# 2,707 valid /kelvane/play (64,984 bytes each; --messages sets another
# count), 100 a second unless --rate says otherwise.
# --output file: verbose lines go to a file (the default); pipe: to a pipe
# nobody reads, which fills after 64 KiB and then stalls every write.
# The verbose output of a file run is kept in BUILD/attack-run-program.log.
# Exit status 1 when the program died, did not answer at the end, or did not
# end within 30 s of SIGTERM.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/program_in_netns.sh"

arguments=("$@")
rate="" seconds=60 build="$root/build-rel" output=file flood=artnet messages=2707
while [ $# -gt 0 ]; do
    case "$1" in
        --messages) messages="$2"; shift 2 ;;
        --flood) flood="$2"; shift 2 ;;
        --rate) rate="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --build) build="$(realpath -m "$2")"; shift 2 ;;
        --output) output="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
case "$output" in file | pipe) ;; *) echo "--output must be file or pipe" >&2; exit 2 ;; esac
case "$flood" in
    artnet) rate="${rate:-50000}" ;;
    osc-bundle) rate="${rate:-100}" ;;
    *) echo "--flood must be artnet or osc-bundle" >&2; exit 2 ;;
esac

if ! bench_inside; then
    bench_prepare "$build" artnet_load
    cc -O2 -Wall -o "$build/bench-e2e/osc_flood" "$root/bench/osc_flood.c"
    bench_reenter "$0" "${arguments[@]}"
fi

flooder=10.20.30.40 target=192.168.1.10 broadcast=192.168.1.255 osc_port=8000
load="$build/tools/artnet_load"
bench_scratch "" # offscreen
if [ "$flood" = osc-bundle ]; then
    # The settings store is named after the host of the build's web address.
    web_host=$(sed -n 's|^KELVANE_WEB_ADDRESS:[A-Z]*=[a-z]*://\([^/:]*\).*|\1|p' "$build/CMakeCache.txt")
    mkdir -p "$XDG_CONFIG_HOME/${web_host:-kelvane.example}"
    printf '[General]\nosc_enabled=1\nosc_port=%s\nosc_allowed=%s\n' "$osc_port" "$flooder" \
        > "$XDG_CONFIG_HOME/${web_host:-kelvane.example}/ArtnetKelvane.conf"
fi
log="$scratch/program.log"
if [ "$output" = pipe ]; then
    # Held open for reading and writing here, never read, and full before
    # the program starts: its first write already stalls.
    mkfifo "$scratch/stalled"
    exec 3<> "$scratch/stalled"
    timeout 1 yes filler > "$scratch/stalled" || true
    log="$scratch/stalled"
fi
bench_start_program "$build" "$log" "$scratch/program.err" systemtime 30fps artnet noplaylist noupdatecheck verbose
program=$bench_program
sleep 2 # started and sending

# Datagrams the kernel dropped: for a full receive buffer in the whole
# namespace, and at the program's socket (the only one on 0.0.0.0:6454),
# which counts the time code its filter drops (from its own addresses:
# the flood's come from one) with the full-buffer drops.
udp_drops_total() { awk '$1 == "Udp:" && $2 ~ /^[0-9]+$/ { print $6 }' /proc/net/snmp; }
udp_drops_program() { awk '$2 == "00000000:1936" { n += $NF } END { print n + 0 }' /proc/net/udp; }
rss_kb() { awk '$1 == "'"$1"':" { print $2 }' "/proc/$program/status"; }
cpu_ticks() { sed 's/.*) //' "/proc/$program/stat" | awk '{ print $12 + $13 }'; } # utime + stime
seconds_now() { awk '{ print $1 }' /proc/uptime; }
# "received N ArtPollReply" and "sent poll N datagrams" of an artnet_load report.
replies_in() { awk '$1 == "received" { print $2 }' "$1"; }
polls_in() { awk '$1 == "sent" && $2 == "poll" { print $3 }' "$1"; }

echo "$(date -u +%FT%TZ), $flood flood, $rate datagrams/s for $seconds s from $flooder to $target, verbose output to a $output," \
    "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
rss_before=$(rss_kb VmRSS) cpu_before=$(cpu_ticks) at_before=$(seconds_now)
drops_total_before=$(udp_drops_total) drops_program_before=$(udp_drops_program)

# The receiver opens its window on the first value it hears, so it starts
# first and ends a second after the flood.
"$build/bench-e2e/timecode_receiver" kvtest0p $((seconds + 2)) program=6454 --cpu program="$program" \
    > "$scratch/receiver.txt" &
receiver=$!
bench_pids+=("$receiver")
sleep 1
if [ "$flood" = osc-bundle ]; then
    "$build/bench-e2e/osc_flood" --target "$target" --bind "$flooder" --port "$osc_port" --rate "$rate" \
        --seconds "$seconds" --count "$messages" > "$scratch/flood.txt"
else
    "$load" --target "$target" --bind "$flooder" --listen "$broadcast" --rate "$rate" --duration "$seconds" \
        > "$scratch/flood.txt"
fi
rss_after=$(rss_kb VmRSS 2> /dev/null || echo 0) rss_peak=$(rss_kb VmHWM 2> /dev/null || echo 0)
cpu_after=$(cpu_ticks 2> /dev/null || echo 0) at_after=$(seconds_now)
drops_total=$(($(udp_drops_total) - drops_total_before)) drops_program=$(($(udp_drops_program) - drops_program_before))
wait "$receiver" || true

# Still there, and a short burst of polls answered.
alive=no answered=0 asked=0
if bench_alive "$program"; then
    alive=yes
    "$load" --target "$target" --bind "$flooder" --listen "$broadcast" --mix poll=1 --rate 20 --duration 1 \
        > "$scratch/polls.txt"
    answered=$(replies_in "$scratch/polls.txt") asked=$(polls_in "$scratch/polls.txt")
fi

# Shutdown must not wait for standard output either.
ended="still running after 30 s"
if [ "$alive" = yes ]; then
    kill -TERM "$program"
    asked_at=$(seconds_now)
    while bench_alive "$program" && awk -v t0="$asked_at" -v t="$(seconds_now)" 'BEGIN { exit !(t - t0 < 30) }'; do
        sleep 0.05
    done
    bench_alive "$program" || ended=$(awk -v t0="$asked_at" -v t="$(seconds_now)" 'BEGIN { printf "%.2f s", t - t0 }')
fi

sed 's/^/    /' "$scratch/flood.txt"
sed 's/^/    /' "$scratch/receiver.txt"
awk -v tick="$(getconf CLK_TCK)" \
    -v rss0="$rss_before" -v rss1="$rss_after" -v peak="$rss_peak" \
    -v cpu0="$cpu_before" -v cpu1="$cpu_after" -v t0="$at_before" -v t1="$at_after" \
    -v drops_total="$drops_total" -v drops_program="$drops_program" \
    -v alive="$alive" -v ended="$ended" -v answered="$answered" -v asked="$asked" \
    -v replies="$(replies_in "$scratch/flood.txt")" -v polls="$(polls_in "$scratch/flood.txt")" \
    -v lines="$([ "$output" = file ] && wc -l < "$log" || echo "not read")" '
    BEGIN {
        values = "none"; p50 = p99 = max = skipped = repeated = "-"
        if (replies == "") { replies = "-"; polls = "-" }
    }
    FILENAME ~ /flood/ && $1 == "total" { sent = $2; rate = $NF }
    FILENAME ~ /receiver/ && $2 == "values" {
        values = $3; p50 = $7; p99 = $9; max = $11; skipped = $15; repeated = $17
    }
    FILENAME ~ /receiver/ && $2 == "CPU" { threads = $0; sub(/^[^;]*;? */, "", threads) }
    END {
        row("flood sent", sprintf("%s datagrams, %s", sent, rate))
        row("ArtPoll answered in the flood", sprintf("%s of %s", replies, polls))
        row("dropped by the kernel", sprintf("%d for full buffers; %d at the program socket, filtered included",
                                              drops_total, drops_program))
        row("time code values received", values)
        row("lateness p50 / p99 / max", sprintf("%s / %s / %s ms", p50, p99, max))
        row("frames skipped / repeated", sprintf("%s / %s", skipped, repeated))
        row("RSS before / after / peak", sprintf("%.1f / %.1f / %.1f MiB", rss0 / 1024, rss1 / 1024, peak / 1024))
        row("CPU over the flood", sprintf("%.1f %% of one core (%s)", (cpu1 - cpu0) / tick / (t1 - t0) * 100, threads))
        row("verbose output lines", lines)
        row("alive and answering at the end", sprintf("%s, %s of %s polls answered", alive, answered, asked))
        if (alive == "yes")
            row("ended by SIGTERM in", ended)
    }
    function row(name, value) { printf "%-32s %s\n", name, value }
' "$scratch/flood.txt" "$scratch/receiver.txt"

[ "$output" = file ] && cp "$log" "$build/attack-run-program.log"
[ "$alive" = yes ] && [ "${answered:-0}" -gt 0 ] && [ "$ended" != "still running after 30 s" ]
