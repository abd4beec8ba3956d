#!/usr/bin/env bash
# Start-up benchmark (not a test): time from exec to the first paint of the login form, and resident
# memory and loaded libraries then, for the client and, in the same run, alternating with it, a minimal
# Qt Widgets app (bench_startup_minimal) painting its first window.
# Usage: bench/startup/run.sh [build-dir] [runs]. Offscreen by default; under X: QT_QPA_PLATFORM=xcb
# (for example xvfb-run -a env QT_QPA_PLATFORM=xcb bench/startup/run.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
client="$build/src/livetables"
minimal="$build/bench/startup/bench_startup_minimal"
for b in "$client" "$minimal"; do
  [ -x "$b" ] || { echo "build first: $b missing" >&2; exit 2; }
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# one BINARY PATTERN [ARG]: prints "ms kB libs"
one() {
  local log start end pid kb libs
  log=$(mktemp)
  start=$(date +%s%N)
  "$1" ${3:-} >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 2000); do
    grep -q "$2" "$log" && break
    sleep 0.002
  done
  end=$(date +%s%N)
  kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  libs=$(grep -o '/[^ ]*\.so[^ ]*' "/proc/$pid/maps" | sort -u | wc -l)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -f "$log"
  echo "$(( (end - start) / 1000000 )) $kb $libs"
}

c_ms=(); c_kb=(); m_ms=(); m_kb=(); t_ms=(); t_kb=(); c_libs=0; m_libs=0; t_libs=0
for _ in $(seq "$runs"); do
  read -r ms kb libs < <(one "$client" 'login form shown'); c_ms+=("$ms"); c_kb+=("$kb"); c_libs=$libs
  read -r ms kb libs < <(one "$minimal" 'minimal: first paint'); m_ms+=("$ms"); m_kb+=("$kb"); m_libs=$libs
  read -r ms kb libs < <(one "$minimal" 'minimal: first paint' text); t_ms+=("$ms"); t_kb+=("$kb"); t_libs=$libs
done
med() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
cm=$(med "${c_ms[@]}"); mm=$(med "${m_ms[@]}"); ck=$(med "${c_kb[@]}"); mk=$(med "${m_kb[@]}")
tm=$(med "${t_ms[@]}"); tk=$(med "${t_kb[@]}")
echo "platform $QT_QPA_PLATFORM, $runs runs each, alternating; load $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'first paint: client median %d ms, minimal app %d ms: %.2fx\n' "$cm" "$mm" "$(echo "$cm / $mm" | bc -l)"
printf 'memory then: client %.1f MB, minimal app %.1f MB; libraries: client %d, minimal app %d\n' \
  "$(echo "$ck / 1024" | bc -l)" "$(echo "$mk / 1024" | bc -l)" "$c_libs" "$m_libs"
printf 'first paint with one line of text: minimal app %d ms (%.1f MB, %d libraries); client %.2fx\n' "$tm" \
  "$(echo "$tk / 1024" | bc -l)" "$t_libs" "$(echo "$cm / $tm" | bc -l)"
