#!/usr/bin/env bash
# The card display under a hostile card channel, each mode's client in a process of its own, the
# rounds interleaved so that every mode meets the same load:
#   bench/cards/run_hostile.sh [build dir] [seconds per mode] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
secs=${2:-10}
rounds=${3:-2}
for ((r = 1; r <= rounds; r++)); do
  for mode in polite calls longtext; do
    echo "load $(cut -d' ' -f1-3 /proc/loadavg)  $("$build/bench/cards/bench_cards_hostile" client "$mode" "$secs")"
  done
done
