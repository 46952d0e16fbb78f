#!/usr/bin/env bash
# The whole test command from a fresh clone on a busy machine: a clone of the
# tree's last commit, its own empty compiler cache and HOME, the command held
# to a few cores while busy loops load those same cores. Prints each stage's
# time and the whole against the bound it must stay inside.
#   tools/bench/loaded_test_command.sh [cores] [busy loops] [bound in minutes]
# (defaults: the cores 0-3, 8 busy loops, 30 minutes: with the command's own
# jobs the load is about three times the cores.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cores=${1:-0-3}
loops=${2:-8}
bound=${3:-30}

work=$(mktemp -d "${TMPDIR:-/tmp}/scoreharbour-loaded-XXXXXX")
busy=()
stop() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT

git clone --quiet --no-hardlinks "$root" "$work/clone"
mkdir -p "$work/home" "$work/ccache"
for _ in $(seq "$loops"); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  busy+=("$!")
done

load() { cut -d' ' -f1 /proc/loadavg; }
echo "cores $cores, $loops busy loops, load $(load) at the start"
started=$SECONDS
status=0
(cd "$work/clone" && HOME="$work/home" CCACHE_DIR="$work/ccache" taskset -c "$cores" scripts/test.sh) \
  >"$work/test.log" 2>&1 || status=$?
took=$((SECONDS - started))
echo "load $(load) at the end; exit status $status"
sed -n '/^== Times/,$p' "$work/test.log"
if ((status != 0)); then tail -n 80 "$work/test.log"; fi
awk -v took="$took" -v bound="$bound" \
  'BEGIN { printf "%d s of %d s: %.2f of the bound\n", took, bound * 60, took / (bound * 60) }'
exit "$status"
