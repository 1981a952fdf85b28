#!/bin/sh
# fuzz/run.sh NAME SECONDS
# Builds the libFuzzer target fuzz/NAME.cpp with clang, ASan and UBSan in
# fuzz/build, then runs it for SECONDS (default 60). The corpus grows in
# fuzz/corpus/NAME; fuzz/seeds/NAME, when present, seeds it. A finding stops
# the run with a non-zero status and leaves its input in fuzz/build/findings.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 NAME [SECONDS]" >&2
    exit 2
fi
name=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$here/$name.cpp" ]; then
    echo "$0: no fuzz target $here/$name.cpp" >&2
    exit 2
fi

build=$here/build
CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target "$name"

corpus=$here/corpus/$name
findings=$build/findings
mkdir -p "$corpus" "$findings"
set -- "$corpus"
if [ -d "$here/seeds/$name" ]; then
    set -- "$@" "$here/seeds/$name"
fi
exec "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name-" "$@"
