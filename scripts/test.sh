#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite: the interface
# (type check, lint, Vitest), the host (GoogleTest, under ASan/UBSan) and
# the end-to-end tests of the real application under Xvfb. Prints the time
# of each stage, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# The cores this run may use (nproc follows taskset and a container's limit):
# no stage starts more jobs than these. Vitest and the end-to-end runner size
# themselves from the same count.
jobs=$(nproc)
timings=()

# The processor time the finished child processes of this shell have used, in
# whole seconds, into the variable named by $1: on a busy machine it tells what
# a stage costs better than the time on the clock does. (`times` must run in
# this shell, not in a subshell, to count its children.)
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
processor_seconds() {
  times >"$times_file"
  printf -v "$1" '%s' "$(awk 'NR == 2 { total = 0; for (i = 1; i <= 2; i++) { split($i, part, "m"); total += part[1] * 60 + part[2] } printf "%d", total }' "$times_file")"
}

stage() {
  local name=$1
  shift
  echo "== $name"
  local started=$SECONDS before after
  processor_seconds before
  "$@"
  local took=$((SECONDS - started))
  processor_seconds after
  local used=$((after - before))
  echo "== $name: ${took} s (processor ${used} s)"
  timings+=("$(printf '%5d s  %6d s  %s' "$took" "$used" "$name")")
}

interface_checks() {
  (cd ui && npm run --silent typecheck && npm run --silent lint && npm test --silent)
}
# The host tests are built once, under the sanitizers, and run there: a plain
# build of the same tests would find nothing these runs do not.
sanitized_host_tests() {
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir out/asan --output-on-failure -j "$jobs"
}
# Every end-to-end file runs the one test build of the application.
end_to_end() {
  (cd tests/e2e && SCOREHARBOUR_APP="$PWD/../../out/test/scoreharbour" npm test --silent)
}

started=$SECONDS
stage "Set-up" scripts/install-deps.sh
stage "Interface: type check, lint, tests" interface_checks
stage "Host: build of the tests under AddressSanitizer and UndefinedBehaviorSanitizer" scripts/build.sh asan
stage "Host: tests under AddressSanitizer and UndefinedBehaviorSanitizer" sanitized_host_tests
stage "Host: build of the application for the end-to-end tests" scripts/build.sh test
stage "End to end" end_to_end

echo "== Times (on the clock, of the processor)"
printf '%s\n' "${timings[@]}"
processor_seconds all
printf '%5d s  %6d s  %s\n' "$((SECONDS - started))" "$all" "in all"
