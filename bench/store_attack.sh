#!/usr/bin/env bash
# The store and disk attack: the real program (Release build) inside the
# private network namespace, in a mount namespace of its own, against
#
#   - settings stores: empty, the largest the program writes itself (502
#     places, 10 000 playlist entries), 100 000 playlist entries, 50 MB of
#     junk keys. For each, headless with system time: milliseconds from the
#     start to the first ArtTimeCode, peak memory, what became of the file;
#   - a full disk (a 64 KiB tmpfs, filled), and a read-only one:
#       import: the "import FILE headless" start option with the store on
#         that disk (exit status, message, store before and after);
#       export: Export (Ctrl+S) in the window on Xvfb, driven by xdotool,
#         over a show file on that disk (the file before and after, whether
#         a message box came up, whether the folder was stored);
#   - a FIFO: Import (Ctrl+L) in the window picks one; whether a message box
#     comes up and whether SIGTERM still ends the program.
#
#   bench/store_attack.sh [--build build-rel] [--display :97]
#
# Prints one table. Exit status 1 when a show file or a store was damaged,
# a failure went unreported, or the program did not end on SIGTERM.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/program_in_netns.sh"

arguments=("$@")
build="$root/build-rel" display=":97"
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(realpath -m "$2")"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

if ! bench_inside; then
    bench_prepare "$build"
    bench_reenter "$0" "${arguments[@]}"
fi
# The small disk is mounted in a mount namespace of this script's own.
if [ "${KELVANE_STORE_ATTACK_MOUNTS:-}" != 1 ]; then
    exec unshare --mount --propagation private env KELVANE_STORE_ATTACK_MOUNTS=1 "$0" "${arguments[@]}"
fi

bench_scratch "" # offscreen unless a case says otherwise
organisation="$(sed -n 's/.*OrganisationName = "\(.*\)";/\1/p' "$build/generated/base/Version.h")"
program="$build/app/kelvane"
failed=0
row() { printf '%-34s %s\n' "$1" "$2"; }
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status" 2> /dev/null || echo 0; }
mtime() { stat -c %Y "$1" 2> /dev/null || echo -; }

# Ends the program with SIGTERM; prints the seconds it took, or "no end".
end_program() {
    local pid="$1" start now
    kill -TERM "$pid" 2> /dev/null || true
    start=$(date +%s%N)
    while bench_alive "$pid"; do
        now=$(date +%s%N)
        if [ $(((now - start) / 1000000)) -gt 10000 ]; then
            echo "no end in 10 s"
            kill -KILL "$pid" 2> /dev/null || true
            return
        fi
        sleep 0.02
    done
    now=$(date +%s%N)
    awk -v ns=$((now - start)) 'BEGIN { printf "%.2f s", ns / 1e9 }'
}

write_largest_store() {
    awk 'BEGIN {
        print "[General]"; print "places_count=502"; print "places_per_line=20"
        for (n = 0; n < 502; n++)
            printf "start_hour_%d=23\nstart_minute_%d=59\nstart_seconds_%d=59\nend_hour_%d=23\nend_minute_%d=59\nend_seconds_%d=59\nexits_at_end_%d=1\n", n, n, n, n, n, n, n
        print "osc_allowed=192.168.100.0/24, 10.20.30.40, 172.16.0.0/12"
        print "playlist_count=10000"; print "playlist_enabled=1"
        for (n = 0; n < 10000; n++)
            printf "playlist_place_%d=502\nplaylist_year_%d=2026\nplaylist_month_%d=12\nplaylist_day_%d=31\nplaylist_weekday_%d=127\nplaylist_hour_%d=23\nplaylist_minute_%d=59\n", n, n, n, n, n, n, n
    }' > "$1"
}

write_playlist_store() {
    awk -v count="$2" 'BEGIN {
        print "[General]"; print "playlist_count=" count; print "playlist_enabled=1"
        for (n = 0; n < count; n++)
            printf "playlist_place_%d=1\nplaylist_year_%d=-1\nplaylist_month_%d=-1\nplaylist_day_%d=-1\nplaylist_weekday_%d=-1\nplaylist_hour_%d=23\nplaylist_minute_%d=59\n", n, n, n, n, n, n, n
    }' > "$1"
}

write_junk_store() {
    awk 'BEGIN { print "[General]"; for (n = 0; size < 50000000; n++) { line = sprintf("junk_key_%d=%s", n, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"); print line; size += length(line) + 1 } }' > "$1"
}

# A show file: place 1 from START_HOUR, and ENTRIES playlist entries.
write_show() {
    awk -v hour="$2" -v entries="$3" 'BEGIN {
        print "<!DOCTYPE kelvane>"
        print "<ArtnetKelvaneConfig name=\"show.kvxml\" author=\"ArtnetKelvane\" version=\"1\" software_version=\"2.1.0.0\" date=\"2026/12/15\" time=\"10:00:00\">"
        printf " <place_item version=\"1\" place_number=\"1\" start_hour=\"%d\"/>\n", hour
        print " <playlist version=\"1\" enabled=\"1\"/>"
        for (n = 0; n < entries; n++)
            printf " <playlist_item version=\"1\" place=\"1\" hour=\"%d\" minute=\"%d\"/>\n", n % 24, n % 60
        print "</ArtnetKelvaneConfig>"
    }' > "$1"
}

echo "$(date -u +%FT%TZ), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $program"

# --- Large stores -----------------------------------------------------------
store_file="$XDG_CONFIG_HOME/$organisation/ArtnetKelvane.conf"
for kind in empty largest playlist100k junk50mb; do
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$(dirname "$store_file")"
    case "$kind" in
        empty) : ;;
        largest) write_largest_store "$store_file" ;;
        playlist100k) write_playlist_store "$store_file" 100000 ;;
        junk50mb) write_junk_store "$store_file" ;;
    esac
    size=$(stat -c %s "$store_file" 2> /dev/null || echo 0)
    "$build/bench-e2e/first_timecode" 120 > "$scratch/first.txt" 2> "$scratch/first.err" &
    listener=$!
    until grep -q ready "$scratch/first.err" 2> /dev/null; do sleep 0.01; done
    started=$(date +%s%N)
    bench_start_program "$build" /dev/null "$scratch/program.err" headless systemtime 25fps noupdatecheck
    wait "$listener" || true
    first=$(cat "$scratch/first.txt")
    sleep 1
    peak=$(peak_kb "$bench_program")
    ended=$(end_program "$bench_program")
    if [ "$first" = none ]; then latency="no time code in 120 s"; else
        latency="$(((first - started) / 1000000)) ms"; fi
    aside="$(ls "$(dirname "$store_file")" | grep -c 'too-large' || true)"
    row "store $kind ($((size / 1024)) KiB)" \
        "first time code after $latency, peak RSS $((peak / 1024)) MiB, moved aside: $aside, ended in $ended"
    [ -s "$scratch/program.err" ] && sed 's/^/    stderr: /' "$scratch/program.err" | cut -c1-200
    [ "$first" = none ] && failed=1
done

# --- Full disk --------------------------------------------------------------
disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=64k tmpfs "$disk"
fill_disk() { dd if=/dev/zero of="$disk/fill.$RANDOM" bs=1k 2> /dev/null || true; }

# The import start option onto a store in CONFIG; prints how it went and
# whether the store stayed as it was.
import_onto() {
    local label="$1" config="$2" importer outcome status store_after
    local store="$config/$organisation/ArtnetKelvane.conf"
    XDG_CONFIG_HOME="$config" "$program" import "$scratch/new.kvxml" headless noupdatecheck \
        > /dev/null 2> "$scratch/import.err" &
    importer=$!
    bench_pids+=("$importer")
    for _ in $(seq 100); do bench_alive "$importer" || break; sleep 0.05; done
    if bench_alive "$importer"; then
        outcome="kept running (the import counted as done)"
        end_program "$importer" > /dev/null
        wait "$importer" 2> /dev/null || true
    else
        set +e; wait "$importer"; status=$?; set -e
        outcome="ended with exit status $status"
    fi
    if cmp -s "$store" "$scratch/store.before"; then store_after="store unchanged"; else
        store_after="store CHANGED ($(stat -c %s "$store" 2> /dev/null || echo gone) bytes)"; failed=1; fi
    row "$label" "$outcome, $store_after"
    sed 's/^/    stderr: /' "$scratch/import.err" | head -3
    grep -q "could not be stored" "$scratch/import.err" || failed=1
}

write_old_store() {
    mkdir -p "$(dirname "$1")"
    printf '[General]\nstart_hour_0=8\nplaylist_count=2\nplaylist_enabled=1\nplaylist_place_0=1\nplaylist_place_1=1\n' \
        > "$1"
    cp "$1" "$scratch/store.before"
}

write_show "$scratch/new.kvxml" 9 200
write_old_store "$disk/config/$organisation/ArtnetKelvane.conf"
fill_disk
import_onto "import onto a full disk" "$disk/config"

readonly_disk="$scratch/readonly"
mkdir -p "$readonly_disk"
mount -t tmpfs -o size=1m tmpfs "$readonly_disk"
write_old_store "$readonly_disk/config/$organisation/ArtnetKelvane.conf"
mount -o remount,ro "$readonly_disk"
import_onto "import onto a read-only store" "$readonly_disk/config"
umount "$readonly_disk"

# Export over a show file on the full disk, from the window.
rm -f "$disk"/fill.*
write_show "$disk/show.kvxml" 7 20
cp "$disk/show.kvxml" "$scratch/show.before"
fill_disk
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
bench_pids+=("$!")
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display"
windows() { xdotool search --onlyvisible --name "$1" 2> /dev/null | wc -l; }
wait_windows() { # NAME COUNT: until at least COUNT windows of that name show, up to 10 s
    for _ in $(seq 200); do [ "$(windows "$1")" -ge "$2" ] && return 0; sleep 0.05; done
    return 1
}
rm -rf "$XDG_CONFIG_HOME"
QT_QPA_PLATFORM=xcb bench_start_program "$build" /dev/null "$scratch/window.err" noupdatecheck
window_pid=$bench_program
wait_windows '^ArtnetKelvane$' 1 || echo "    no window"
main_window=$(xdotool search --onlyvisible --name '^ArtnetKelvane$' | head -1)
xdotool windowfocus --sync "$main_window" key ctrl+s
wait_windows '^Export File$' 1 || echo "    no file dialog"
sleep 0.3
xdotool type --delay 2 "$disk/show.kvxml"
xdotool key Return
sleep 0.5
xdotool key y # "show.kvxml already exists. Do you want to replace it?"
if wait_windows '^ArtnetKelvane$' 2; then message="a message box came up"; else message="NO message"; failed=1; fi
import -window root "$build/store-attack-export.png" 2> /dev/null || true
xdotool key Return
sleep 0.3
if cmp -s "$disk/show.kvxml" "$scratch/show.before"; then file_after="show file unchanged"; else
    file_after="show file DAMAGED ($(stat -c %s "$disk/show.kvxml") bytes)"; failed=1; fi
store_window="$XDG_CONFIG_HOME/$organisation/ArtnetKelvane.conf"
if grep -q path_export_import "$store_window" 2> /dev/null; then folder="folder stored"; failed=1; else
    folder="no folder stored"; fi
row "export onto a full disk" "$message, $file_after, $folder"

# Import of a FIFO, from the window.
mkfifo "$scratch/show-fifo.kvxml"
xdotool windowfocus --sync "$main_window" key ctrl+l
wait_windows '^Choose a File to Open for Import$' 1 || echo "    no file dialog"
sleep 0.3
xdotool type --delay 2 "$scratch/show-fifo.kvxml"
xdotool key Return
if wait_windows '^ArtnetKelvane$' 2; then message="a message box came up"; else message="NO message"; failed=1; fi
ended=$(end_program "$window_pid")
case "$ended" in no*) failed=1 ;; esac
row "import of a FIFO" "$message, SIGTERM ended it in $ended"
rm -f "$scratch/show-fifo.kvxml"

umount "$disk"
exit "$failed"
