#!/usr/bin/env bash
# Installs what is missing, builds what changed, and starts ScoreHarbour.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Checking the installed packages"
scripts/install-deps.sh
echo "Building"
scripts/build.sh release
scripts/install-desktop.sh out/release/scoreharbour
echo "Starting ScoreHarbour"
exec out/release/scoreharbour "$@"
