#!/usr/bin/env bash
# Runs bench_hostile for every mode, each client in a process of its own:
#   bench/hostile/run.sh [build dir] [seconds per mode]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
secs=${2:-15}
for mode in polite ping ack bandwidth sharedobject keyframes drop; do
  "$build/bench/hostile/bench_hostile" client "$mode" "$secs"
done
