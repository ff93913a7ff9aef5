#!/bin/sh
# The real program in an SDL window on a virtual X server: once the title
# menu is up a screenshot must show it (the gold of its title logo and the
# many colours of its picture) in the window centred on the screen, and the
# program must end by itself with exit code 0; without a sound device it
# says so once.  Exit 77 (skipped) where
# Xvfb or ImageMagick is missing.
#   xvfb_title.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
on_virtual_screen "$0" "$@"
xvfb_prepare "$1" "$2" "$3"
title_shown() {
    colours "$1" > "$out/histogram.txt" || return 1
    gold=$(count_colour 245 185 90 60 < "$out/histogram.txt")
    n=$(wc -l < "$out/histogram.txt")
    [ "$gold" -ge 2000 ] && [ "$n" -ge 200 ] && is_centred "$1" > /dev/null
}
TAVU_MAX_STEPS=400 start_game
wait_for_line "$out/game.log" "scene CPMainPage" $pid || give_up
shoot_until $pid "$out/screen.png" title_shown || { echo "title: $gold gold pixels, $n colours"; is_centred "$out/screen.png"; give_up; }
end_game
echo "screenshot $out/screen.png shows the title menu ($gold title pixels, $n colours)"
# A window without a sound device (an audio driver SDL does not have) says
# so in one line, though the sound is started again after each movie.
SDL_AUDIODRIVER=no-such-driver TAVU_MAX_STEPS=120 start_game
end_game
[ "$(grep -c '^Tavu: no sound device could be opened' "$out/game.log")" -eq 1 ] ||
    { echo "no sound device, not said once:"; cat "$out/game.log"; exit 1; }
exit 0
