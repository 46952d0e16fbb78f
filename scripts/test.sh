#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite: the interface
# (type check, lint, Vitest), the host (GoogleTest, also under ASan/UBSan) and
# the end-to-end tests of the real application under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== Interface: type check, lint, tests"
(cd ui && npm run --silent typecheck && npm run --silent lint && npm test --silent)

echo "== Host: build and tests"
scripts/build.sh test
ctest --test-dir out/test --output-on-failure -j "$(nproc)"

echo "== Host: tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir out/asan --output-on-failure -j "$(nproc)"

echo "== End to end"
(cd tests/e2e && SCOREHARBOUR_APP="$PWD/../../out/test/scoreharbour" npm test --silent)
