#!/bin/sh
# Runs `tavu-tool display-demo` in a real SDL window on a virtual X server,
# takes a screenshot of the whole screen and checks that the test pattern
# and the text are on it.  Exit 77 (skipped) when the X tools are missing.
#   xvfb_display_demo.sh TAVU_TOOL OUTPUT_FOLDER [--windowed]
tool=$1
out=$2
mode=$3
for t in xvfb-run convert; do
    command -v "$t" >/dev/null 2>&1 || { echo "skipped: $t is not installed"; exit 77; }
done
if command -v import >/dev/null 2>&1; then shot=import
elif command -v xwd >/dev/null 2>&1; then shot=xwd
else echo "skipped: neither import nor xwd is installed"; exit 77
fi
mkdir -p "$out" || exit 1
rm -f "$out/ready" "$out/screen.png" "$out/histogram.txt"

# No window manager runs on the virtual screen.  Windowed, the 640x480
# window sits centred on it; full screen, the picture must cover the whole
# 800x600 screen, scaled by 1.25.
TAVU_PLATFORM=sdl xvfb-run -a -s "-screen 0 800x600x24" sh -c '
    tool=$1; out=$2; mode=$3; shot=$4
    "$tool" display-demo --hold 15000 --ready "$out/ready" $mode > "$out/demo.log" 2>&1 &
    pid=$!
    n=0
    while [ ! -f "$out/ready" ] && [ $n -lt 100 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; n=$((n+1)); done
    sleep 0.5
    if [ "$shot" = import ]; then import -window root "$out/screen.png"
    else xwd -root -silent > "$out/screen.xwd" && convert "xwd:$out/screen.xwd" "$out/screen.png"
    fi
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    exit 0
' sh "$tool" "$out" "$mode" "$shot"

if [ ! -f "$out/ready" ]; then
    echo "the demo never showed its frames:"; cat "$out/demo.log"; exit 1
fi
[ -f "$out/screen.png" ] || { echo "no screenshot was taken"; exit 1; }
grep -q "(sdl)" "$out/demo.log" || { echo "the demo did not run on SDL:"; cat "$out/demo.log"; exit 1; }
convert "$out/screen.png" -format %c histogram:info:- > "$out/histogram.txt" || exit 1

# Count the pixels within 4 steps per channel of a colour (16-bit colours
# reach the 24-bit screen rounded one way or the other).
count() {
    awk -v r="$1" -v g="$2" -v b="$3" '
        function abs(v) { return v < 0 ? -v : v }
        {
            n = $1; sub(":", "", n)
            if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
                split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
                if (abs(c[1] - r) <= 4 && abs(c[2] - g) <= 4 && abs(c[3] - b) <= 4) total += n
            }
        }
        END { print total + 0 }' "$out/histogram.txt"
}
fail=0
# The eight bars are 80x240 each in a window and 100x300 on the whole
# screen (a cut picture would show less of them, the blue one least).
bar=15000
[ "$mode" = "--windowed" ] || bar=28000
for c in "255 255 255" "255 255 0" "0 255 255" "0 255 0" "255 0 255" "255 0 0" "0 0 255"; do
    n=$(count $c)
    if [ "$n" -lt "$bar" ]; then echo "colour $c: $n pixels, expected a bar of $bar"; fail=1; fi
done
# The orange frame and the middle of the grey ramp.
n=$(count 255 130 0); [ "$n" -ge 100 ] || { echo "moving frame: $n pixels"; fail=1; }
n=$(count 128 128 128); [ "$n" -ge 100 ] || { echo "grey ramp: $n pixels"; fail=1; }
# Windowed, the 640x480 window is centred: 80 black columns on each side.
if [ "$mode" = "--windowed" ]; then
    for x in 0 720; do
        band=$(convert "$out/screen.png" -crop 80x600+$x+0 -format %c histogram:info:-)
        if [ "$(echo "$band" | grep -c .)" -ne 1 ] || ! echo "$band" | grep -q "(0,0,0)"; then
            echo "columns $x..$((x + 79)) are not all black: the window is not centred"; fail=1
        fi
    done
fi
# Text over the black band: the shadowed white and yellow lines leave many
# pixels in between pure black and the text colours.
n=$(awk '{ sub(":", "", $1); if ($1 < 2000) m += $1 } END { print m + 0 }' "$out/histogram.txt")
[ "$n" -ge 300 ] || { echo "text: only $n anti-aliased pixels"; fail=1; }
if [ $fail -ne 0 ]; then head -40 "$out/histogram.txt"; exit 1; fi
echo "screenshot $out/screen.png shows the pattern and the text"
exit 0
