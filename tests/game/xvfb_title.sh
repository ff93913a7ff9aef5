#!/bin/sh
# The real program in an SDL window on a virtual X server: once the title
# menu is up a screenshot must show it (its yellow title and the blue of its
# backdrop) in the window centred on the screen, and the program must end by
# itself with exit code 0.  Exit 77 (skipped) where xvfb-run or ImageMagick
# is missing.
#   xvfb_title.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
xvfb_prepare "$1" "$2" "$3"
# The title takes input about two seconds after it comes.
xvfb_shoot "scene CPMainPage" 2 250
expect_centred
yellow=$(count 255 220 80 8)
[ "$yellow" -ge 2000 ] || { echo "title: $yellow yellow pixels"; head -30 "$out/histogram.txt"; exit 1; }
echo "screenshot $out/screen.png shows the title menu ($yellow title pixels)"
exit 0
