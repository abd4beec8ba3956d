#!/usr/bin/env bash
# Start-up benchmark (not a test): time from exec to the login form on screen, and resident memory at
# the login form. Usage: bench/startup/run.sh [build-dir] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
bin="$build/src/livetables"
[ -x "$bin" ] || { echo "build first: $bin missing" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
times=(); rss=()
for _ in $(seq "$runs"); do
  log=$(mktemp)
  start=$(date +%s%N)
  "$bin" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1000); do
    grep -q 'login form shown' "$log" && break
    sleep 0.005
  done
  end=$(date +%s%N)
  kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -f "$log"
  times+=($(( (end - start) / 1000000 ))); rss+=("$kb")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "start-up to login form: median %d ms, min %d ms, max %d ms (%d runs)\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
printf '%s\n' "${rss[@]}" | sort -n | awk '{a[NR]=$1} END {printf "resident memory at the login form: median %.1f MB\n", a[int((NR+1)/2)]/1024}'
