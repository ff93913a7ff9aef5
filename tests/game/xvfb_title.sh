#!/bin/sh
# The real program in an SDL window on a virtual X server: once the title
# menu is up a screenshot must show it (the gold of its title logo and the
# many colours of its picture) in the window centred on the screen, and the
# program must end by itself with exit code 0.  Exit 77 (skipped) where
# xvfb-run or ImageMagick is missing.
#   xvfb_title.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
xvfb_prepare "$1" "$2" "$3"
# The title takes input about two seconds after it comes.
xvfb_shoot "scene CPMainPage" 2 250
expect_centred
gold=$(count 245 185 90 60)
[ "$gold" -ge 2000 ] || { echo "title: $gold gold pixels"; head -30 "$out/histogram.txt"; exit 1; }
colours=$(wc -l < "$out/histogram.txt")
[ "$colours" -ge 200 ] || { echo "title: only $colours colours"; exit 1; }
echo "screenshot $out/screen.png shows the title menu ($gold title pixels, $colours colours)"
exit 0
