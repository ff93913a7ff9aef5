#!/bin/sh
# The real program in an SDL window on a virtual X server, in two runs:
#   run 1: the title, one player, the select scenes and stage 0 with its
#          enemies;
#   run 2: the boss stage 19 (two bosses) with a hero who stands still and
#          loses every life, game over and the ranking (its name entry
#          times out); the program ends after it.
# A screenshot of each of title, select, stage, boss stage, game over and
# ranking must show that scene, with more than a handful of colours, and all
# of them must differ.  The short scenes (the title, the select, the game
# over) stop the program once they are on screen (TAVU_STOP_IN) until their
# screenshot is taken, so a busy machine cannot let them pass unseen.  Exit
# 77 (skipped) where Xvfb or ImageMagick is missing.  With TAVU_XVFB_RUNS=1
# (a sanitizer build) only run 1 is made.
#   xvfb_scenes.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
on_virtual_screen "$0" "$@"
xvfb_prepare "$1" "$2" "$3"

# scene_shown SCENE FILE: the program is in SCENE and the game's screen in
# FILE has at least 32 colours (not a fade's or a blank frame).
scene_shown() {
    [ "$(grep '^Tavu: scene ' "$out/game.log" | tail -1)" = "Tavu: scene $1" ] || return 1
    n=$(convert "$2" -crop 640x480+80+60 -format %c histogram:info:- | wc -l)
    [ "$n" -ge 32 ]
}

# shots WHAT|LINE|SCENE...: for each, once the log holds LINE (and, for a
# scene of $stops, the program has stopped itself in it), a screenshot of
# SCENE goes to shot-WHAT.png; then the program must end by itself.
seen=""
shots() {
    for entry in "$@"; do
        what=${entry%%|*}; rest=${entry#*|}; line=${rest%%|*}; scene=${rest#*|}
        wait_for_line "$out/game.log" "$line" $pid || give_up
        case ",$stops," in *",$scene,"*)
            wait_for_line "$out/game.log" "stopped in scene $scene" $pid || give_up
            wait_for_stop $pid || give_up ;;
        esac
        shoot_until $pid "$out/shot-$what.png" scene_shown "$scene" || { echo "no screenshot of the $what scene"; give_up; }
        sum=$(convert "$out/shot-$what.png" -crop 640x480+80+60 rgb:- | md5sum | cut -d' ' -f1)
        case " $seen " in *" $sum "*) echo "$what looks like an earlier scene"; give_up ;; esac
        seen="$seen $sum"
        echo "$what: shot-$what.png, $n colours"
    done
    end_game
}

select_scene=CPWorldSelect
grep -q CPCharacter "$tavu" && select_scene=CPCharacter
{
    echo "@100 key RETURN tap"
    for s in 300 400 500; do echo "@$s key RETURN tap"; done
    s=600
    while [ $s -le 1200 ]; do echo "@$s key SPACE tap"; s=$((s + 40)); done
} > "$out/input1.txt"
stops="CPMainPage,$select_scene"
TAVU_STOP_IN=$stops TAVU_INPUT="$out/input1.txt" TAVU_END_AFTER=CPMission TAVU_MAX_STEPS=1500 start_game
shots "title|scene CPMainPage|CPMainPage" "select|scene $select_scene|$select_scene" \
    "stage|event stage 0: opening ends|CPMission"
if [ "${TAVU_XVFB_RUNS:-2}" = 1 ]; then
    rm -rf "$out/data"
    exit 0
fi

{
    echo "@100 key RETURN tap"
    s=200
    while [ $s -le 800 ]; do echo "@$s key SPACE tap"; s=$((s + 40)); done
} > "$out/input2.txt"
stops=CPGameOver
TAVU_STOP_IN=$stops TAVU_INPUT="$out/input2.txt" TAVU_STAGE=19 TAVU_END_AFTER=CPRanking TAVU_MAX_STEPS=20000 start_game
shots "boss|event stage 19: opening ends|CPMission" "gameover|scene CPGameOver|CPGameOver" \
    "ranking|scene CPRanking|CPRanking"
rm -rf "$out/data"
exit 0
