#!/bin/sh
# The real program in an SDL window on a virtual X server, entering stage 0
# straight from the title (TAVU_STAGE); Space skips the three pages of the
# opening dialogue, then player 1 walks right on keypad 6 and strikes with
# slash, then stands.  One of the screenshots taken every second must show
# the interface's life bar and the hero's shirt (more of it than the red
# caps of a few thugs) away from the spot where the hero came in, and the
# program must end by itself with exit code 0.  Exit 77 (skipped) where xvfb-run or ImageMagick is missing.
#   xvfb_stage.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
xvfb_prepare "$1" "$2" "$3"
cat > "$out/input.txt" <<'SCRIPT'
@100 key RETURN tap
@165 key SPACE tap
@172 key SPACE tap
@179 key SPACE tap
@200 key KP_6 down
@480 key KP_6 up
@230 key 0x35 tap
SCRIPT
export TAVU_STAGE=0 TAVU_INPUT="$out/input.txt"
xvfb_shoot_series "scene CPMission" 640
# Pixels within 8 of (R, G, B) in a WxH+X+Y part of the screenshot.
count_in() {
    convert "$out/screen.png" -crop "$1" -format %c histogram:info:- | awk -v r="$2" -v g="$3" -v b="$4" '
        function abs(v) { return v < 0 ? -v : v }
        {
            n = $1; sub(":", "", n)
            if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
                split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
                if (abs(c[1] - r) <= 8 && abs(c[2] - g) <= 8 && abs(c[3] - b) <= 8) total += n
            }
        }
        END { print total + 0 }'
}
# The window starts at (80, 60); the hero comes in at x 50 of the stage.
best=0
for f in "$out"/screen-*.png; do
    cp "$f" "$out/screen.png"
    bar=$(count_in 300x80+80+60 98 218 82)
    away=$(count_in 520x200+200+220 139 28 24)
    [ "$away" -gt "$best" ] && best=$away
    if [ "$bar" -ge 100 ] && [ "$away" -ge 120 ]; then
        expect_centred
        echo "screenshot $f: life bar $bar pixels, the hero walked ($away shirt pixels)"
        exit 0
    fi
done
echo "no screenshot shows the hero walked away with the life bar (best: $best shirt pixels)"
exit 1
