# shellcheck shell=bash
# Sourced by the benchmark scripts: builds what they measure with, runs the
# script again inside the private network namespace, and there starts the
# Release program on a throw-away settings store.
#
#   bench_prepare BUILD [TARGET...]  outside: configures BUILD (Release, no
#       sanitizers, no tests) if it is new, builds the program and TARGETs,
#       and compiles the C sender and receiver into BUILD/bench-e2e
#   bench_inside                     whether this runs in the namespace of
#       scripts/netns.sh: its marker, and no address but loopback's and the
#       test networks' (a marker set by hand must not start the program on
#       the machine's own networks)
#   bench_reenter SCRIPT ARGS...     outside: SCRIPT ARGS inside scripts/netns.sh
#   bench_scratch [DISPLAY]          inside: the throw-away store and the
#       window's platform (offscreen without DISPLAY); at exit every pid in
#       bench_pids is ended and the store removed
#   bench_start_program BUILD STDOUT STDERR ARGS...
#       inside: starts the program with ARGS (behind the command words in
#       bench_program_prefix, if any); its pid is in bench_program
#   bench_alive PID                  whether PID still runs (a zombie does not)

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bench_prepare() {
    local build="$1"
    shift
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-/work}" CCACHE_DIR="${CCACHE_DIR:-/work/.ccache}"
    if [ ! -f "$build/build.ninja" ]; then
        local launcher=()
        command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANE_SANITIZE=OFF \
            -DKELVANE_BUILD_TESTS=OFF "${launcher[@]}"
    fi
    cmake --build "$build" -j2 --target kelvane "$@"
    mkdir -p "$build/bench-e2e"
    cc -O2 -Wall -o "$build/bench-e2e/timecode_sender" "$bench_root/bench/timecode_sender.c"
    cc -O2 -Wall -o "$build/bench-e2e/timecode_receiver" "$bench_root/bench/timecode_receiver.c"
    cc -O2 -Wall -o "$build/bench-e2e/first_timecode" "$bench_root/bench/first_timecode.c"
}

bench_inside() {
    [ "${KELVANE_IN_NETNS:-}" = 1 ] \
        && [ -z "$(ip -o -4 addr show | awk '$2 != "lo" && $2 != "kvtest0" && $2 != "kvtest1"')" ]
}

bench_reenter() {
    exec "$bench_root/scripts/netns.sh" "$@"
}

bench_pids=()
bench_program_prefix=()
bench_scratch() {
    scratch="$(mktemp -d)"
    trap bench_cleanup EXIT
    export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config"
    if [ -n "${1:-}" ]; then
        export DISPLAY="$1" QT_QPA_PLATFORM=xcb
    else
        export QT_QPA_PLATFORM=offscreen
    fi
}

bench_cleanup() {
    local pid running _
    for pid in "${bench_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    for _ in $(seq 100); do # up to 10 s, then by force
        running=0
        for pid in "${bench_pids[@]}"; do bench_alive "$pid" && running=1; done
        [ "$running" = 0 ] && break
        sleep 0.1
    done
    for pid in "${bench_pids[@]}"; do kill -KILL "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$scratch"
}

bench_start_program() {
    local build="$1" out="$2" err="$3"
    shift 3
    "${bench_program_prefix[@]}" "$build/app/kelvane" "$@" > "$out" 2> "$err" &
    bench_program=$!
    bench_pids+=("$bench_program")
}

bench_alive() {
    local state
    state="$(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f1)"
    [ -n "$state" ] && [ "$state" != Z ]
}
