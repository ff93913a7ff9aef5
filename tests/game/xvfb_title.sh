#!/bin/sh
# The real program in an SDL window on a virtual X server: once the title
# menu is up a screenshot must show it (the gold of its title logo and the
# many colours of its picture) in the window centred on the screen, and the
# program must end by itself with exit code 0; without a sound device it
# says so once; Ctrl-C while a box is on screen closes it and ends the
# program at once.  Exit 77 (skipped) where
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

# The title's music missing from the music pack: the pack library's box
# naming it comes up (a process of its own, the program's child).  Ctrl-C
# then closes it and ends the program at once, with 130 and the line the
# README gives; the box asked after it (the game's own about the track) is
# not shown.  Before, the box held the program until the end of the grace
# after the signal.
use_data_set "$tool" "$out/box"
own_pack "$out/box" music.pk2
"$tool" pack rm "$out/box/res/music.pk2" 'Bgm\b-1.mp3' > /dev/null || { echo "the track was not removed"; exit 1; }
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/box-boxes.log" \
    TAVU_VIRTUAL_CLOCK=40 "$tavu" "$out/box" > "$out/box.log" 2>&1 &
pid=$!
end=$(_deadline)
box=""
until [ -n "$box" ]; do
    box=$(awk -v parent=$pid '{ s = $0; sub(/^.*\) /, "", s); split(s, f, " ");
                               if (f[2] == parent) { split(FILENAME, d, "/"); print d[3]; exit } }' \
              /proc/[0-9]*/stat 2>/dev/null)
    [ -n "$box" ] && break
    kill -0 $pid 2>/dev/null || { echo "the program ended with no box:"; cat "$out/box.log"; exit 1; }
    [ "$(date +%s)" -lt "$end" ] || { kill -KILL $pid; echo "no box came:"; cat "$out/box.log"; exit 1; }
    sleep 0.05
done
kill -INT $pid
wait $pid
rc=$?
[ $rc -eq 130 ] || { echo "Ctrl-C during a box: exit $rc"; cat "$out/box.log"; exit 1; }
grep -q '^Tavu: ended by signal 2$' "$out/box.log" || { echo "Ctrl-C during a box, not said:"; cat "$out/box.log"; exit 1; }
! grep -q 'still busy' "$out/box.log" || { echo "the box held the program:"; cat "$out/box.log"; exit 1; }
! kill -0 "$box" 2>/dev/null || { echo "the box outlived the program"; exit 1; }
grep -q 'Bgm.b-1.mp3' "$out/box-boxes.log" || { echo "not the track's box:"; cat "$out/box-boxes.log"; exit 1; }
echo "Ctrl-C during the box of the missing track ended the program at once"
rm -rf "$out/box"
exit 0
