#!/usr/bin/env bash
# stop.sh DIR
# Stops the streaming test peers that start.sh DIR started, by the PIDs it wrote to DIR/pids. A PID is
# only signalled while its command line still names DIR, so a reused PID is left alone; the nginx
# workers are found as children of that master.
set -uo pipefail
dir=${1:?usage: stop.sh DIR}
[ -d "$dir" ] || exit 0
dir=$(cd "$dir" && pwd)
[ -f "$dir/pids" ] || exit 0

names_dir() {
  [ "$1" != "$$" ] && [ "$1" != "$PPID" ] && [ -r "/proc/$1/cmdline" ] &&
    tr '\0' '\n' <"/proc/$1/cmdline" | grep -qF "$dir"
}
running() {  # exists and is not a zombie
  local st
  st=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$st" ] && [ "$st" != Z ]
}

targets=()
while read -r p; do
  case "$p" in ''|*[!0-9]*) continue ;; esac
  if names_dir "$p"; then
    targets+=("$p")
    for c in $(pgrep -P "$p" 2>/dev/null); do targets+=("$c"); done
  fi
done <"$dir/pids"

if [ ${#targets[@]} -gt 0 ]; then
  kill -TERM "${targets[@]}" 2>/dev/null
  for _ in $(seq 50); do
    alive=0
    for p in "${targets[@]}"; do running "$p" && alive=1; done
    [ $alive = 0 ] && break
    sleep 0.1
  done
  for p in "${targets[@]}"; do running "$p" && kill -KILL "$p" 2>/dev/null; done
fi
rm -f "$dir/pids"
exit 0
