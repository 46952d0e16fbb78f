#!/usr/bin/env bash
# Installs what is missing, builds, and starts ScoreHarbour.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
scripts/install-desktop.sh out/release/scoreharbour
exec out/release/scoreharbour "$@"
