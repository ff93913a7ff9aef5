#!/bin/sh
# Runs `tavu-tool display-demo` in a real SDL window on a virtual X server
# and checks that a screenshot of the whole screen shows the test pattern
# and the text.  Exit 77 (skipped) when the X tools are missing.
#   xvfb_display_demo.sh TAVU_TOOL OUTPUT_FOLDER [--windowed]
. "$(dirname "$0")/../support/screen.sh"
on_virtual_screen "$0" "$@"
tool=$1
out=$2
mode=${3:-}
rm -rf "$out" && mkdir -p "$out" || exit 1

# No window manager runs on the virtual screen.  Windowed, the 640x480
# window sits centred on it; full screen, the picture must cover the whole
# 800x600 screen, scaled by 1.25.
# Colours count within 4 steps per channel (16-bit colours reach the 24-bit
# screen rounded one way or the other).
demo_shown() {
    colours "$1" > "$out/histogram.txt" || return 1
    why=""
    # The eight bars are 80x240 each in a window and 100x300 on the whole
    # screen (a cut picture would show less of them, the blue one least).
    bar=15000
    [ "$mode" = "--windowed" ] || bar=28000
    for c in "255 255 255" "255 255 0" "0 255 255" "0 255 0" "255 0 255" "255 0 0" "0 0 255"; do
        n=$(count_colour $c 4 < "$out/histogram.txt")
        [ "$n" -ge "$bar" ] || why="$why; colour $c: $n pixels, expected a bar of $bar"
    done
    # The orange frame and the middle of the grey ramp.
    n=$(count_colour 255 130 0 4 < "$out/histogram.txt"); [ "$n" -ge 100 ] || why="$why; moving frame: $n pixels"
    n=$(count_colour 128 128 128 4 < "$out/histogram.txt"); [ "$n" -ge 100 ] || why="$why; grey ramp: $n pixels"
    if [ "$mode" = "--windowed" ]; then
        is_centred "$1" > /dev/null || why="$why; $(is_centred "$1")"
    fi
    # Text over the black band: the shadowed white and yellow lines leave
    # many pixels in between pure black and the text colours.
    n=$(awk '{ sub(":", "", $1); if ($1 < 2000) m += $1 } END { print m + 0 }' "$out/histogram.txt")
    [ "$n" -ge 300 ] || why="$why; text: only $n anti-aliased pixels"
    [ -z "$why" ]
}

"$tool" display-demo --hold 600000 --ready "$out/ready" $mode > "$out/demo.log" 2>&1 &
pid=$!
end=$(($(date +%s) + ${TAVU_TEST_DEADLINE:-180}))
while [ ! -f "$out/ready" ]; do
    kill -0 $pid 2>/dev/null && [ "$(date +%s)" -lt "$end" ] || { echo "the demo never showed its frames:"; cat "$out/demo.log"; exit 1; }
    sleep 0.05
done
shoot_until $pid "$out/screen.png" demo_shown
ok=$?
kill $pid 2>/dev/null
wait $pid 2>/dev/null
grep -q "(sdl)" "$out/demo.log" || { echo "the demo did not run on SDL:"; cat "$out/demo.log"; exit 1; }
[ $ok -eq 0 ] || { echo "screenshot $out/screen.png:$why"; head -40 "$out/histogram.txt"; exit 1; }
echo "screenshot $out/screen.png shows the pattern and the text"
exit 0
