#!/usr/bin/env bash
# start.sh DIR PORT [APP...]
# Starts the streaming test peers on 127.0.0.1:PORT: an nginx with the RTMP module and its own config,
# pid, logs and temp files under DIR, and one ffmpeg publisher per stream name that loops its test clip
# into every APP (default: live1 live2 live3 live5 live21 live31). Each app then carries the streams
# myvideo3, myvideo2, myvideo, myvideo1 and myvideo5. Returns when all of them are live, or fails
# within about 30 seconds. stop.sh DIR stops everything by PID.
#
# Environment:
#   LT_STREAM_CLIPS      folder of clips already made by make-clips.sh (default DIR/clips, made here)
#   LT_STREAM_OWNER_PID  stop everything once this process is gone (for test fixtures)
#   LT_STREAM_BARE_APPS  more applications, without the test clips (the caller publishes into them)
#
# Exit status: 0 live, 1 failed (see DIR/*.log), 2 bad arguments, 3 nginx or its RTMP module missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() { echo "usage: start.sh DIR PORT [APP...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
dir=$1; port=$2; shift 2
case "$port" in ''|*[!0-9]*) usage ;; esac
[ "$port" -ge 1 ] && [ "$port" -le 65535 ] && [ "$port" -ne 80 ] || usage
apps=("$@")
[ ${#apps[@]} -gt 0 ] || apps=(live1 live2 live3 live5 live21 live31)
read -r -a bare <<<"${LT_STREAM_BARE_APPS:-}"
for a in "${apps[@]}" "${bare[@]}"; do
  case "$a" in ''|*[!A-Za-z0-9_-]*) echo "start.sh: bad application name '$a'" >&2; exit 2 ;; esac
done
streams=(myvideo3 myvideo2 myvideo myvideo1 myvideo5)

nginx_bin=$(command -v nginx || true)
[ -n "$nginx_bin" ] || nginx_bin=/usr/sbin/nginx
module=""
for m in /usr/lib/nginx/modules/ngx_rtmp_module.so /usr/share/nginx/modules/ngx_rtmp_module.so; do
  if [ -f "$m" ]; then module=$m; break; fi
done
if [ ! -x "$nginx_bin" ] || [ -z "$module" ]; then
  echo "start.sh: nginx or its RTMP module (ngx_rtmp_module.so) is not installed" >&2
  exit 3
fi
command -v ffmpeg >/dev/null || { echo "start.sh: ffmpeg is not installed" >&2; exit 1; }

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# Whatever an earlier run left in DIR goes first.
"$here/stop.sh" "$dir" >/dev/null 2>&1 || true
rm -f "$dir"/progress-*.txt "$dir"/*.log "$dir/nginx.pid"
mkdir -p "$dir/temp"

clips=${LT_STREAM_CLIPS:-$dir/clips}
"$here/make-clips.sh" "$clips"
clips=$(cd "$clips" && pwd)

{
  echo "load_module $module;"
  echo "daemon off;"
  echo "master_process on;"
  echo "worker_processes 1;"
  echo "pid $dir/nginx.pid;"
  echo "lock_file $dir/temp/nginx.lock;"
  echo "error_log $dir/nginx-error.log info;"
  echo "events { worker_connections 512; }"
  echo "rtmp {"
  echo "  server {"
  echo "    listen 127.0.0.1:$port;"
  echo "    chunk_size 4096;"
  for a in "${apps[@]}" "${bare[@]}"; do
    echo "    application $a {"
    echo "      live on; record off; wait_key on; wait_video on;"
    echo "      allow publish 127.0.0.1; deny publish all; allow play all;"
    echo "    }"
  done
  echo "  }"
  echo "}"
} >"$dir/nginx.conf"

: >"$dir/pids"
fail() {
  echo "start.sh: $*" >&2
  for f in "$dir"/*.log; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
  done
  "$here/stop.sh" "$dir" >/dev/null 2>&1 || true
  exit 1
}

if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  fail "127.0.0.1:$port is already in use"
fi
"$nginx_bin" -p "$dir/temp/" -c "$dir/nginx.conf" -e "$dir/nginx-error.log" </dev/null >>"$dir/nginx.log" 2>&1 &
nginx_pid=$!
echo "$nginx_pid" >>"$dir/pids"

if [ -n "${LT_STREAM_OWNER_PID:-}" ]; then
  "$here/watch-owner.sh" "$LT_STREAM_OWNER_PID" "$dir" </dev/null >/dev/null 2>&1 &
  echo "$!" >>"$dir/pids"
fi

# Bounded waits: 10 s for the port, 20 s for the publishers.
ready=0
for _ in $(seq 100); do
  kill -0 "$nginx_pid" 2>/dev/null || fail "nginx exited"
  grep -q 'bind() to .* failed' "$dir/nginx-error.log" 2>/dev/null && fail "nginx cannot listen on 127.0.0.1:$port"
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then ready=1; break; fi
  sleep 0.1
done
[ $ready = 1 ] || fail "nginx is not listening on 127.0.0.1:$port"

pub_pids=()
for s in "${streams[@]}"; do
  [ -f "$clips/$s.flv" ] || fail "missing clip $clips/$s.flv"
  outs=()
  for a in "${apps[@]}"; do
    outs+=(-map 0:v -c copy -f flv "rtmp://127.0.0.1:$port/$a/$s")
  done
  ffmpeg -nostdin -hide_banner -loglevel warning -re -stream_loop -1 -i "$clips/$s.flv" \
    -progress "$dir/progress-$s.txt" "${outs[@]}" </dev/null >>"$dir/publish-$s.log" 2>&1 &
  pub_pids+=($!)
  echo "$!" >>"$dir/pids"
done

for _ in $(seq 200); do
  live=0
  for i in "${!streams[@]}"; do
    kill -0 "${pub_pids[$i]}" 2>/dev/null || fail "publisher of ${streams[$i]} exited"
    f="$dir/progress-${streams[$i]}.txt"
    if [ -f "$f" ] && grep -Eq '^frame=[1-9]' "$f"; then live=$((live + 1)); fi
  done
  if [ $live = ${#streams[@]} ]; then
    echo "rtmp://127.0.0.1:$port/"
    exit 0
  fi
  sleep 0.1
done
fail "publishers did not go live"
