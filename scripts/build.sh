#!/usr/bin/env bash
# Builds the interface, then the host that embeds it.
#   scripts/build.sh           release build in out/release
#   scripts/build.sh test      test build (test seams, host tests) in out/test
#   scripts/build.sh asan      host tests under AddressSanitizer and UBSan in out/asan
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
jobs=$(nproc)

build_interface() {
  (cd ui && npm run --silent build)
}

case "$kind" in
  release)
    build_interface
    cmake -S . -B out/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCOREHARBOUR_BUILD_TESTS=OFF >/dev/null
    cmake --build out/release -j "$jobs"
    ;;
  test)
    build_interface
    cmake -S . -B out/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREHARBOUR_TEST_SEAMS=ON >/dev/null
    cmake --build out/test -j "$jobs"
    ;;
  asan)
    cmake -S . -B out/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCOREHARBOUR_SANITIZE=ON \
      -DSCOREHARBOUR_BUILD_APP=OFF >/dev/null
    cmake --build out/asan -j "$jobs" --target host_tests command_fuzz
    ;;
  *)
    echo "usage: scripts/build.sh [release|test|asan]" >&2
    exit 2
    ;;
esac
