#!/usr/bin/env bash
# Builds the libFuzzer targets (chunk-stream decoder, AMF0 decoder, shared-object decoder) with clang and runs each for
# the given number of seconds (default 60). Not part of the normal build.
#   fuzz/run.sh [seconds]      build dir: $LT_FUZZ_DIR or build-fuzz/ under the repository
set -euo pipefail
secs=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${LT_FUZZ_DIR:-$root/build-fuzz}
mkdir -p "$out"
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'ok installed'; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Core)"
lib=("$root"/src/platform/rtmp/{amf0,chunk_stream,protocol}.cpp)
common=(-std=c++20 -g -O1 -fPIC -I"$root/src" -I"$root/fuzz")

clang++ "${common[@]}" "$root/fuzz/make_seeds.cpp" "${lib[@]}" "${qt[@]}" -o "$out/make_seeds"
for t in chunk_decoder amf0 shared_object; do
  clang++ "${common[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "$root/fuzz/${t}_fuzz.cpp" "${lib[@]}" "${qt[@]}" -o "$out/${t}_fuzz"
  mkdir -p "$out/corpus/$t"
done
"$out/make_seeds" "$out/corpus/chunk_decoder" "$out/corpus/amf0" "$out/corpus/shared_object"

status=0
for t in chunk_decoder amf0 shared_object; do
  echo "== $t: $secs s"
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1 "./${t}_fuzz" -max_total_time="$secs" -max_len=65536 \
     -rss_limit_mb=2048 -print_final_stats=1 "corpus/$t") >"$out/$t.log" 2>&1 || status=1
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)|ERROR|SUMMARY' "$out/$t.log" || true
done
[ $status -eq 0 ] && echo "fuzz: no failures" || echo "fuzz: failures, see $out/*.log and crash-* files"
exit $status
