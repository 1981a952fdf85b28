#!/usr/bin/env bash
# Builds the saver optimised and runs it: `./run.sh [ARGS]`, by default /s.
# On a desktop ($DISPLAY set) it runs there. Without a display it starts a
# virtual one (Xvfb), runs the saver on it for a few seconds, writes
# screenshots as PNG files and prints where they are, then ends the saver
# with a key press as a user would.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKOLVANE_TESTS=OFF >/dev/null
cmake --build build/release -j2 --target kolvane >/dev/null
kolvane="$PWD/build/release/saver/main/kolvane"
if [ $# -eq 0 ]; then set -- /s; fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$kolvane" "$@"
fi

shots="$PWD/build/screenshots"
mkdir -p "$shots"
rm -f "$shots"/kolvane-*.png
work="$(mktemp -d)"
xvfb=""
saver=""
cleanup() {
  if [ -n "$saver" ] && kill -0 "$saver" 2>/dev/null; then kill "$saver" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "run.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=":$(head -n 1 "$work/display")"
echo "No \$DISPLAY: running 'kolvane $*' on the virtual display $display"

DISPLAY="$display" "$kolvane" "$@" &
saver=$!
sleep 1
for n in 1 2 3; do
  kill -0 "$saver" 2>/dev/null || break
  import -display "$display" -window root "$shots/kolvane-$n.png"
  echo "screenshot: $shots/kolvane-$n.png"
  sleep 1
done

status=0
if kill -0 "$saver" 2>/dev/null; then
  DISPLAY="$display" xdotool key space
  for _ in $(seq 50); do
    kill -0 "$saver" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$saver" 2>/dev/null; then
    echo "The saver is still running (a password is set?); stopping it." >&2
    kill "$saver"
  fi
fi
wait "$saver" || status=$?
saver=""
echo "kolvane ended with status $status"
