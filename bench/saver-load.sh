#!/usr/bin/env bash
# bench/saver-load.sh [SECONDS]: what the running saver costs. Builds
# `kolvane` optimised in build/release, runs `kolvane /s` on an Xvfb of its own
# for each case below and prints one table:
#   saver %, X %   CPU time as a share of one core over SECONDS (default 30),
#                  from /proc, for the saver (the drawing process and the
#                  guard process it starts beside it) and for the X server
#   VmHWM          peak resident memory of the drawing process, and of the
#                  guard
#   first pixel    from just before exec to the first picture pixel on the
#                  screen, polled with XGetImage
#   tick mean/worst the period of the moves, read back from the screen for
#                  10 s after the CPU window
# Cases: the logo at 1920x1080 and at 3840x2160, and an own 8-bit picture as
# large as the screen at both sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
tickSeconds=10
build="$root/build/release"

for tool in Xvfb convert; do
    command -v "$tool" >/dev/null || { echo "saver-load: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

echo "Building kolvane optimised in $build ..." >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target kolvane kolvane_screen_probe >/dev/null
kolvane="$build/saver/main/kolvane"
probe="$build/bench/kolvane_screen_probe"

work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-load.XXXXXX")"
xvfb=""
saver=""
# The process started and every process below it, by id.
family() {
    local pid="$1" f line fields
    echo "$pid"
    for f in /proc/[0-9]*/stat; do
        read -r line <"$f" 2>/dev/null || continue
        # After the name in parentheses: state, then the parent's id.
        read -r -a fields <<<"${line##*) }"
        if [ "${fields[1]}" = "$pid" ]; then
            family "${f//[^0-9]/}"
        fi
    done
}

stop() {
    if [ -n "$saver" ]; then
        # The drawing process first: it outlives its guard.
        for pid in $(family "$saver" | tac); do kill "$pid" 2>/dev/null || true; done
        for _ in $(seq 50); do
            [ -d "/proc/$saver" ] || break
            sleep 0.05
        done
    fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    saver=""
    xvfb=""
}
trap 'stop; rm -rf "$work"' EXIT

# CPU time of a process and those below it, in nanoseconds.
family_cpu_ns() {
    local total=0 pid
    for pid in $(family "$1"); do
        total=$((total + $(cpu_ns "$pid")))
    done
    echo "$total"
}

# CPU time of a process in nanoseconds: the scheduler's own count summed over
# its threads, else utime + stime in clock ticks.
cpu_ns() {
    local pid="$1" total=0 run rest
    if [ -r "/proc/$pid/schedstat" ]; then
        for f in /proc/"$pid"/task/*/schedstat; do
            read -r run rest <"$f" || continue
            total=$((total + run))
        done
        echo "$total"
    else
        local fields
        read -r -a fields <"/proc/$pid/stat"
        # Fields 14 and 15 (utime, stime); the name in field 2 has no spaces here.
        echo $(((fields[13] + fields[14]) * 1000000000 / $(getconf CLK_TCK)))
    fi
}

start_xvfb() {
    local size="$1" fdfile="$work/display"
    : >"$fdfile"
    Xvfb -displayfd 3 -nolisten tcp -br -screen 0 "${size}x24" 3>"$fdfile" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        if grep -q . "$fdfile"; then
            display=":$(head -n 1 "$fdfile")"
            return 0
        fi
        sleep 0.05
    done
    echo "saver-load: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}

# run_case LABEL WxH [PICTURE]
run_case() {
    local label="$1" size="$2" picture="${3:-}"
    local home="$work/home-$label"
    mkdir -m 700 "$home"
    if [ -n "$picture" ]; then
        printf '[ScreenSaver.Kolvane]\nUseUserImage=1\nUserImage=%s\n' "$picture" >"$home/kolvane.txt"
        chmod 600 "$home/kolvane.txt"
    fi
    echo "Running $label ..." >&2
    start_xvfb "$size"
    local started pid first
    started="$(KOLVANE_HOME="$home" "$probe" start "$display" -- "$kolvane" /s)"
    read -r pid first <<<"$started"
    saver="$pid"
    # The first move comes 500 ms after the window shows; measure from then.
    sleep 1
    local saver0 x0 saver1 x1 t0 t1
    t0="$(date +%s%N)"
    saver0="$(family_cpu_ns "$pid")"
    x0="$(cpu_ns "$xvfb")"
    sleep "$seconds"
    saver1="$(family_cpu_ns "$pid")"
    x1="$(cpu_ns "$xvfb")"
    t1="$(date +%s%N)"
    # The program started is the guard; the saver that draws is its child.
    local drawer hwm guard
    drawer="$(family "$pid" | tail -n 1)"
    hwm="$(awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$drawer/status")"
    guard="-"
    if [ "$drawer" != "$pid" ]; then
        guard="$(awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")"
    fi
    local ticks mean worst
    read -r ticks mean worst <<<"$("$probe" ticks "$display" "$tickSeconds")"
    awk -v l="$label" -v s0="$saver0" -v s1="$saver1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" \
        -v hwm="$hwm" -v guard="$guard" -v first="$first" -v mean="$mean" -v worst="$worst" -v n="$ticks" \
        'BEGIN { printf "%-20s %8.3f %7.3f %9s %9s %9s %8s %8s %5s\n", l, 100 * (s1 - s0) / (t1 - t0),
                 100 * (x1 - x0) / (t1 - t0), hwm, guard, first, mean, worst, n }' >>"$work/table"
    stop
}

big_picture() {
    local size="$1" file="$work/picture-$1.bmp"
    local w="${size%x*}" h="${size#*x}"
    # Two crossing gradients without black (black is the transparent colour),
    # reduced to a palette of 256 colours: every move changes what shows.
    convert -size "${w}x${h}" gradient:'#ff2020-#2020ff' \
        \( -size "${h}x${w}" gradient:'#000000-#00c000' -rotate 90 \) \
        -compose plus -composite -colors 256 -type Palette "BMP3:$file"
    echo "$file"
}

: >"$work/table"
run_case logo-1920x1080 1920x1080
run_case logo-3840x2160 3840x2160
run_case picture-1920x1080 1920x1080 "$(big_picture 1920x1080)"
run_case picture-3840x2160 3840x2160 "$(big_picture 3840x2160)"

printf '%-20s %8s %7s %9s %9s %9s %8s %8s %5s\n' case "saver %" "X %" "VmHWM MB" "guard MB" \
    "first ms" "tick ms" "worst ms" ticks
cat "$work/table"
echo "CPU over ${seconds} s as a share of one core; ticks over ${tickSeconds} s after it."
