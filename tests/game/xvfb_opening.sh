#!/bin/sh
# The real program in an SDL window on a virtual X server: while the opening
# movie plays a screenshot must show its picture (the cyan sky over the
# street, centred in the window), and the program must go on to the title
# and end by itself with exit code 0.  Exit 77 (skipped) where Xvfb or
# ImageMagick is missing.
#   xvfb_opening.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
on_virtual_screen "$0" "$@"
xvfb_prepare "$1" "$2" "$3"
opening_shown() {
    colours "$1" > "$out/histogram.txt" || return 1
    sky=$(count_colour 45 195 210 20 < "$out/histogram.txt")
    [ "$sky" -ge 3000 ] && is_centred "$1" > /dev/null
}
TAVU_MAX_STEPS=120 start_game
wait_for_line "$out/game.log" "movie opening.mpg" $pid || give_up
shoot_until $pid "$out/screen.png" opening_shown || { echo "opening: $sky sky pixels"; is_centred "$out/screen.png"; give_up; }
end_game
grep -q "scene CPMainPage" "$out/game.log" || { echo "the title never came after the movies:"; cat "$out/game.log"; exit 1; }
echo "screenshot $out/screen.png shows the opening ($sky sky pixels)"
exit 0
