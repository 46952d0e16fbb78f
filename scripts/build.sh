#!/usr/bin/env bash
# Builds the interface, then the host that embeds it; a step whose inputs
# are unchanged since its last run is skipped.
#   scripts/build.sh           release build in out/release
#   scripts/build.sh test      the application with its test seams, for the end-to-end tests, in out/test
#   scripts/build.sh asan      the host tests under AddressSanitizer and UBSan in out/asan
# One short line per step; the tools' own output goes to out/<kind>.log and is
# shown when a step fails (SCOREHARBOUR_VERBOSE=1 shows it as it comes).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
jobs=$(nproc)

case "$kind" in
  release) cmake_options=(-DCMAKE_BUILD_TYPE=Release -DSCOREHARBOUR_BUILD_TESTS=OFF) ;;
  test) cmake_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOREHARBOUR_TEST_SEAMS=ON -DSCOREHARBOUR_BUILD_TESTS=OFF) ;;
  asan) cmake_options=(-DCMAKE_BUILD_TYPE=Debug -DSCOREHARBOUR_SANITIZE=ON -DSCOREHARBOUR_TEST_SEAMS=ON -DSCOREHARBOUR_BUILD_APP=OFF
    -DSCOREHARBOUR_TEST_SHARDS="$jobs") ;;
  *)
    echo "usage: scripts/build.sh [release|test|asan]" >&2
    exit 2
    ;;
esac

mkdir -p out
log="out/$kind.log"
: >"$log"

# Runs one step quietly into the log; on failure shows the log's end.
step() {
  local what=$1
  shift
  echo "  $what"
  if [[ ${SCOREHARBOUR_VERBOSE:-0} == 1 ]]; then
    "$@" 2>&1 | tee -a "$log"
    return "${PIPESTATUS[0]}"
  fi
  if ! "$@" >>"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "  $what failed; the whole output is in $log" >&2
    exit 1
  fi
}

# The interface's sources as names, times and sizes: the interface is rebuilt
# only when this list differs from the one of its last build.
interface_sources() {
  find ui -path ui/node_modules -prune -o -type f -printf '%p %T@ %s\n' | LC_ALL=C sort | sha1sum
}

build_interface() {
  local stamp=out/interface-sources
  local sources
  sources=$(interface_sources)
  if [[ -f build/index.html && -f "$stamp" && "$(cat "$stamp")" == "$sources" ]]; then
    echo "  Interface unchanged"
    return
  fi
  rm -f "$stamp"
  step "Building the interface" bash -c 'cd ui && npm run --silent build'
  printf '%s\n' "$sources" >"$stamp"
}

if [[ "$kind" != asan ]]; then build_interface; fi
# Ninja re-runs CMake by itself when a CMakeLists file changes; the options
# of a kind are kept beside its tree, so a tree made with other ones is
# configured again.
options_stamp="out/$kind.options"
if [[ ! -f "out/$kind/build.ninja" || "$(cat "$options_stamp" 2>/dev/null)" != "${cmake_options[*]}" ]]; then
  step "Configuring the $kind build" cmake -S . -B "out/$kind" -G Ninja "${cmake_options[@]}"
  printf '%s\n' "${cmake_options[*]}" >"$options_stamp"
fi
targets=()
if [[ "$kind" == asan ]]; then targets=(--target host_tests command_fuzz); fi
step "Building the host ($kind)" cmake --build "out/$kind" -j "$jobs" "${targets[@]}"
