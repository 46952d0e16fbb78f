#!/bin/sh
# Builds the scan benchmark and runs it: a large made-up project, timed
# with the scan and with a plain recursive listing, and their ratio.
#   tools/bench/scan_project.sh [build folder] [project folder] [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$here/out/bench"}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCOREHARBOUR_BUILD_APP=OFF -DSCOREHARBOUR_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS=-Wno-restrict  # GCC 12 warns falsely on string copies at -O3
fi
cmake --build "$build" --target bench_scan_project
shift $(( $# > 0 ? 1 : 0 ))
exec "$build/bench_scan_project" "$@"
