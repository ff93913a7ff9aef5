#!/bin/sh
# The real program in an SDL window on a virtual X server, entering stage 0
# straight from the title (TAVU_STAGE); Space skips the three pages of the
# opening dialogue, then player 1 walks right on keypad 6 and strikes with
# slash, then stands.  A screenshot must show the interface's life bar and
# the hero's shirt (more of it than the red caps of a few thugs) away from
# the spot where the hero came in, and the program must end by itself with
# exit code 0.  Exit 77 (skipped) where Xvfb or ImageMagick is missing.
#   xvfb_stage.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
on_virtual_screen "$0" "$@"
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
# The window starts at (80, 60); the hero comes in at x 50 of the stage.
best=0
stage_shown() {
    bar=$(convert "$1" -crop 300x80+80+60 -format %c histogram:info:- | count_colour 98 218 82 8)
    away=$(convert "$1" -crop 520x200+200+220 -format %c histogram:info:- | count_colour 139 28 24 8)
    [ "$away" -gt "$best" ] && best=$away
    [ "$bar" -ge 100 ] && [ "$away" -ge 120 ] && is_centred "$1" > /dev/null
}
TAVU_STAGE=0 TAVU_INPUT="$out/input.txt" TAVU_MAX_STEPS=640 start_game
wait_for_line "$out/game.log" "scene CPMission" $pid || give_up
shoot_until $pid "$out/screen.png" stage_shown ||
    { echo "no screenshot shows the hero walked away with the life bar (best: $best shirt pixels)"; give_up; }
end_game
echo "screenshot $out/screen.png: life bar $bar pixels, the hero walked ($away shirt pixels)"
exit 0
