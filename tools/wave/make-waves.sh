#!/usr/bin/env bash
# Remakes the sound files of wave/: the dealer's voice cues by speech synthesis (Chinese, English,
# Vietnamese), the countdown tick and nine looping background tunes by synthesis.
# Needs espeak-ng, sox and lame. Usage: tools/wave/make-waves.sh [output folder, default wave/]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/wave}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=22050

encode() {  # wav mp3 kbps
    lame --quiet -m m -b "$3" --resample 22.05 --noreplaygain "$1" "$2"
}

# voice <file stem> <espeak voice> <text>; Chinese is given in pinyin with tone numbers,
# which the Mandarin voice reads far better than characters missing from its dictionary.
voice() {
    espeak-ng -v "$2" -s 145 -p 45 -w "$tmp/raw.wav" "$3"
    # Trim the synthesizer's silence at both ends, even out its loud and soft syllables so that the cue
    # is dense enough to stand above the music, level it, and leave a short lead-in and tail.
    sox -R "$tmp/raw.wav" -r $rate -c 1 "$tmp/voice.wav" \
        silence 1 0.02 0.3% reverse silence 1 0.02 0.3% reverse \
        gain -6 compand 0.003,0.08 6:-70,-70,-50,-16,-30,-9,0,-5 -5 -90 0.01 norm -1 pad 0.03 0.12
    encode "$tmp/voice.wav" "$out/$1.mp3" 32
}

voice begin_cn cmn-latn-pinyin "qing3 xia4 zhu4"        # 请下注
voice begin_en en-us "Please place your bets"
voice begin_vn vi "Xin mời đặt cược"
voice end_cn cmn-latn-pinyin "ting2 zhi3 xia4 zhu4"     # 停止下注
voice end_en en-us "No more bets"
voice end_vn vi "Ngừng đặt cược"
voice 10m_cn cmn-latn-pinyin "hai2 you3 shi2 miao3"     # 还有十秒
voice 10m_en en-us "Ten seconds left"
voice 10m_vn vi "Còn mười giây"
voice bwin_cn cmn-latn-pinyin "zhuang1 ying2"           # 庄赢
voice bwin_en en-us "Banker wins"
voice bwin_vn vi "Nhà cái thắng"
voice pwin_cn cmn-latn-pinyin "xian2 ying2"             # 闲赢
voice pwin_en en-us "Player wins"
voice pwin_vn vi "Nhà con thắng"
voice hj_cn cmn-latn-pinyin "he2 ju2"                   # 和局
voice hj_en en-us "Tie"
voice hj_vn vi "Hòa"

# The countdown tick: a short bright pluck.
sox -n -r $rate -c 1 "$tmp/tick.wav" synth 0.07 pluck 1760 fade q 0.001 0.07 0.05 norm -3 pad 0 0.05
encode "$tmp/tick.wav" "$out/countdown.mp3" 32

freq() { awk -v m="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ ((m - 69) / 12) }'; }

# tune <n> <bpm> <instrument> <pattern> <chords...>
# Four bars of four beats, looped: per bar one chord "root:third:fifth" (MIDI numbers) played as eight
# eighth notes picked by <pattern> (chord tone 0-2, or 3 for the octave above the root), over a soft
# bass note on the root an octave down.
tune() {
    local n=$1 bpm=$2 inst=$3 pattern=$4
    shift 4
    local eighth bar
    eighth=$(awk -v b="$bpm" 'BEGIN { printf "%.4f", 30 / b }')
    bar=$(awk -v e="$eighth" 'BEGIN { printf "%.4f", e * 8 }')
    local melody=() bass=() i=0
    for chord in "$@"; do
        IFS=: read -r r t f <<<"$chord"
        local tones=("$r" "$t" "$f" $((r + 12)))
        for ((k = 0; k < 8; k++)); do
            local m=${tones[${pattern:k:1}]}
            sox -n -r $rate -c 1 "$tmp/m$i.wav" synth "$eighth" "$inst" "$(freq $((m + 12)))" \
                fade q 0.005 "$eighth" 0.06 gain -9
            melody+=("$tmp/m$i.wav")
            i=$((i + 1))
        done
        sox -n -r $rate -c 1 "$tmp/b$i.wav" synth "$bar" sine "$(freq $((r - 12)))" \
            fade q 0.02 "$bar" 0.1 gain -12
        bass+=("$tmp/b$i.wav")
    done
    sox "${melody[@]}" "$tmp/melody.wav"
    sox "${bass[@]}" "$tmp/bass.wav"
    # The tunes are dense: a peak of -18 dBFS keeps them some 8 dB or more under every voice cue, so
    # at equal volumes of music and effects the dealer is always heard over the music.
    sox -m "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/tune.wav" norm -18
    encode "$tmp/tune.wav" "$out/bgm$n.mp3" 40
}

tune 1 112 pluck    01230123 60:64:67 57:60:64 53:57:60 55:59:62
tune 2 96  sine     02120212 62:66:69 59:62:66 55:59:62 57:61:64
tune 3 128 triangle 01213210 64:67:71 60:64:67 62:65:69 59:62:67
tune 4 84  pluck    03210321 57:60:64 53:57:60 48:52:55 55:59:62
tune 5 120 sine     00112233 65:69:72 62:65:69 58:62:65 60:64:67
tune 6 104 triangle 02310231 55:59:62 52:55:59 48:52:55 50:54:57
tune 7 136 pluck    01020302 67:71:74 64:67:71 60:64:67 62:66:69
tune 8 90  sine     32103210 53:57:60 58:62:65 60:64:67 53:57:60
tune 9 116 triangle 01232101 59:62:66 55:59:62 57:61:64 54:57:61

ls -l "$out"/*.mp3 | awk '{ s += $5 } END { print NR " files, " s " bytes" }'
