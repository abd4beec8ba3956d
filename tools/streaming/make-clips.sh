#!/usr/bin/env bash
# make-clips.sh OUTDIR
# Encodes the test clips listed in clips.tsv into OUTDIR/<name>.flv, once: a stamp file holds the hash
# of this script and the table, and nothing is encoded again while it matches. Safe to run in parallel.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: make-clips.sh OUTDIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

stamp_want=$(cat "$here/make-clips.sh" "$here/clips.tsv" | sha256sum | cut -d' ' -f1)
exec 9>"$out/.lock"
flock 9
if [ -f "$out/clips.stamp" ] && [ "$(cat "$out/clips.stamp")" = "$stamp_want" ]; then
  touch "$out/clips.stamp"
  exit 0
fi
rm -f "$out/clips.stamp"

fps=25
while IFS=$'\t' read -r name enc left right; do
  case "$name" in ''|'#'*) continue ;; esac
  case "$enc" in
    libx264)
      # Several seconds, a keyframe every 12 frames, baseline profile: what a live camera feed looks like.
      secs=4; pix=yuv420p
      opts=(-c:v libx264 -preset veryfast -tune zerolatency -profile:v baseline -g 12 -keyint_min 12 -sc_threshold 0) ;;
    flv) secs=1; pix=yuv420p; opts=(-c:v flv -q:v 3 -g 12) ;;
    flashsv|flashsv2) secs=1; pix=bgr24; opts=(-c:v "$enc" -g 12) ;;
    *) echo "make-clips.sh: unknown encoder '$enc' for $name" >&2; exit 1 ;;
  esac
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "color=c=${left}:s=160x160:r=${fps}" \
    -f lavfi -i "color=c=${right}:s=160x160:r=${fps}" \
    -f lavfi -i "testsrc2=s=320x80:r=${fps}" \
    -filter_complex "[0][1]hstack[top];[top][2]vstack,format=${pix}" \
    -t "$secs" "${opts[@]}" -an -f flv "$out/$name.flv.part"
  mv -f "$out/$name.flv.part" "$out/$name.flv"
done <"$here/clips.tsv"

echo "$stamp_want" >"$out/clips.stamp"
