#!/bin/sh
# Checks that two builds of tavu-tool decode to the same bytes, for use
# around any change to the decoder meant to make it faster only:
#   bench/decode_identity.sh REFERENCE_TOOL [TOOL]
# (TOOL defaults to build/bin/tavu-tool).  Decoded with both:
#   - every stream of tests/data/mpeg-audio/;
#   - the music tracks of a data set made by TOOL (--only music);
#   - lame-made files: mono 22.05 kHz, 8 kHz, 320 kbit/s stereo, VBR, and
#     the benchmarks' 5-minute file when it is in the temporary folder;
#   - damaged copies of all of these (bytes turned at fixed strides, and
#     files cut short), so the decoder's handling of bad data is compared too.
# Prints one line per difference and a summary; exits 1 on any difference.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 REFERENCE_TOOL [TOOL]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
ref=$1
new=${2:-$root/build/bin/tavu-tool}
for t in "$ref" "$new"; do
    [ -x "$t" ] || { echo "$0: $t is not a program" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavu-decode-identity.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

for f in "$root"/tests/data/mpeg-audio/*.bit; do
    cp "$f" "$work/in/"
done

if ! "$new" data "$work/data" --only music >"$work/data.log" 2>&1; then
    echo "$0: $new data failed:" >&2
    cat "$work/data.log" >&2
    exit 2
fi
"$new" pack list "$work/data/res/music.pk2" | while read -r kind size name; do
    [ "$kind" = f ] || continue
    out=$(printf '%s' "$name" | tr '\\' '_')
    "$new" pack cat "$work/data/res/music.pk2" "$name" >"$work/in/$out"
done

if command -v sox >/dev/null && command -v lame >/dev/null; then
    sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 8 sine 220:3520 pinknoise tremolo 5 60 gain -3 \
        >/dev/null 2>&1
    lame --quiet -m m --resample 22.05 -b 32 "$work/tone.wav" "$work/in/lame-mono-22k.mp3"
    lame --quiet --resample 8 -b 16 "$work/tone.wav" "$work/in/lame-8k.mp3"
    lame --quiet -m s -b 320 "$work/tone.wav" "$work/in/lame-320k.mp3"
    lame --quiet -V 9 "$work/tone.wav" "$work/in/lame-vbr.mp3"
    rm -f "$work/tone.wav"
fi
bench=${TMPDIR:-/tmp}/tavu-bench-5min-128k.mp3
[ -f "$bench" ] && cp "$bench" "$work/in/"

# Damaged copies: one byte in every STRIDE turned, from an offset past the
# first header, and the first half of the file alone.
for f in "$work"/in/*; do
    case "$f" in *5min*) continue ;; esac
    for stride in 97 1013 7919; do
        perl -e 'local $/; my $d = <STDIN>; my $s = $ARGV[0];
                 for (my $i = 37; $i < length $d; $i += $s) { substr($d, $i, 1) ^= chr(0x5A) }
                 print $d' "$stride" <"$f" >"$f.turned$stride"
    done
    size=$(wc -c <"$f")
    head -c $((size / 2)) "$f" >"$f.half"
done

mkdir "$work/ref" "$work/new"
same=0
differ=0
for f in "$work"/in/*; do
    n=$(basename "$f")
    "$ref" decode "$f" "$work/ref/$n.pcm" >"$work/ref/$n.log" 2>&1 && rr=0 || rr=$?
    "$new" decode "$f" "$work/new/$n.pcm" >"$work/new/$n.log" 2>&1 && rn=0 || rn=$?
    if [ "$rr" != "$rn" ]; then
        echo "DIFFERS $n: exit $rr against $rn"
        differ=$((differ + 1))
    elif { [ -e "$work/ref/$n.pcm" ] || [ -e "$work/new/$n.pcm" ]; } &&
        ! cmp -s "$work/ref/$n.pcm" "$work/new/$n.pcm"; then
        echo "DIFFERS $n: $(cmp "$work/ref/$n.pcm" "$work/new/$n.pcm" 2>&1 | head -1)"
        differ=$((differ + 1))
    elif ! cmp -s "$work/ref/$n.log" "$work/new/$n.log"; then
        echo "DIFFERS $n: messages"
        differ=$((differ + 1))
    else
        same=$((same + 1))
    fi
    rm -f "$work/ref/$n.pcm" "$work/new/$n.pcm"
done
echo "decode_identity: $same files decode identically, $differ differ"
[ "$differ" = 0 ]
