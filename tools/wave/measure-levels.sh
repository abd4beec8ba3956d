#!/usr/bin/env bash
# Measures each sound file of wave/ as the player hears it: played through the application's mixer at
# full volume with SDL's disk audio driver, the output trimmed of the silence around it, then its RMS
# and peak level in dBFS. Needs sox and a built lt-playlevel (cmake --build build -t lt-playlevel).
# Usage: tools/wave/measure-levels.sh [wave folder] [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
waves=${1:-$root/wave}
build=${2:-$root/build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%-14s %9s %9s\n' file "RMS dBFS" "peak"
for f in "$waves"/*.mp3; do
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/out.raw" "$build/tools/wave/lt-playlevel" "$f" 1.0
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$tmp/out.raw" "$tmp/out.wav" \
        silence 1 0.01 0.05% reverse silence 1 0.01 0.05% reverse
    stats=$(sox "$tmp/out.wav" -n stats 2>&1)
    rms=$(awk '/^RMS lev dB/ { print $4 }' <<<"$stats")
    peak=$(awk '/^Pk lev dB/ { print $4 }' <<<"$stats")
    printf '%-14s %9s %9s\n' "$(basename "$f")" "$rms" "$peak"
done
