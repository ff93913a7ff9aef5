#!/bin/sh
# The real program in an SDL window on a virtual X server: while the opening
# movie plays a screenshot must show its picture (the cyan sky over the
# street, centred in the window), and the program must go on to the title
# and end by itself with exit code 0.  Exit 77 (skipped) where xvfb-run or
# ImageMagick is missing.
#   xvfb_opening.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
xvfb_prepare "$1" "$2" "$3"
# The opening lasts four seconds.
xvfb_shoot "movie opening.mpg" 1.5 120
grep -q "scene CPMainPage" "$out/game.log" || { echo "the title never came after the movies:"; cat "$out/game.log"; exit 1; }
expect_centred
sky=$(count 45 195 210 20)
[ "$sky" -ge 3000 ] || { echo "opening: $sky sky pixels"; head -30 "$out/histogram.txt"; exit 1; }
echo "screenshot $out/screen.png shows the opening ($sky sky pixels)"
exit 0
