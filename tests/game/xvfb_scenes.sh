#!/bin/sh
# The real program in an SDL window on a virtual X server, on the virtual
# clock held to about 100 logic steps a second (TAVU_VIRTUAL_CLOCK=40:10),
# with screenshots of the whole screen every 0.3 s, each filed under the
# scene that was up both before and after it was taken:
#   run 1: the title, one player, the select scenes, stage 0 with its enemies
#          (the hero stands still and loses every life), game over and the
#          ranking (its name entry times out); the program ends after it;
#   run 2: the boss stage 19 (two bosses) with a hero that ignores blows.
# One screenshot of each of title, select, stage, boss stage, game over and
# ranking must exist, all of them different, each with more than a handful
# of colours.  Exit 77 (skipped) where xvfb-run or ImageMagick is missing.
#   xvfb_scenes.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/xvfb_game.sh"
xvfb_prepare "$1" "$2" "$3"

# shoot_scenes NAME: one run with the settings exported by the caller; the
# shots go to $out/NAME-N.png and their scenes to $out/NAME.txt.
shoot_scenes() {
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
    TAVU_VIRTUAL_CLOCK=40:10 TAVU_SEED=1 \
    xvfb-run -a -s "-screen 0 800x600x24" sh -c '
        tavu=$1; out=$2; shot=$3; name=$4
        "$tavu" "$out/data" > "$out/$name.log" 2>&1 &
        pid=$!
        : > "$out/$name.txt"
        i=0
        while kill -0 $pid 2>/dev/null && [ $i -lt 1000 ]; do
            i=$((i+1))
            before=$(grep "^Tavu: scene " "$out/$name.log" | tail -1)
            f="$out/$name-$i.png"
            if [ "$shot" = import ]; then import -window root "$f" 2>/dev/null
            else xwd -root -silent > "$out/screen.xwd" && convert "xwd:$out/screen.xwd" "$f"
            fi
            after=$(grep "^Tavu: scene " "$out/$name.log" | tail -1)
            if [ -f "$f" ] && [ -n "$before" ] && [ "$before" = "$after" ]; then
                echo "$f ${after#Tavu: scene }" >> "$out/$name.txt"
            else
                rm -f "$f"
            fi
            sleep 0.3
        done
        wait $pid
        echo $? > "$out/$name.rc"
    ' sh "$tavu" "$out" "$shot" "$1"
    rc=$(cat "$out/$1.rc" 2>/dev/null)
    [ "$rc" = 0 ] || { echo "$1: exit code $rc"; tail -20 "$out/$1.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "$1: boxes were shown:"; cat "$out/boxes.log"; exit 1; }
}

# pick NAME SCENE WHICH: the shots of that scene, the preferred one first
# (its first, middle or last shot), then the others nearest to it.  A shot
# can catch a fade or the window's last blank frame, so the first one with
# more than a handful of colours is taken.
pick() {
    grep " $2\$" "$out/$1.txt" | awk -v w="$3" '{ f[NR] = $1 } END {
        if (NR == 0) exit
        c = (w == "first" ? 1 : w == "last" ? NR : int((NR + 1) / 2))
        for (d = 0; d < NR; d++) {
            if (c - d >= 1) print f[c - d]
            if (d > 0 && c + d <= NR) print f[c + d]
        } }'
}

# colourful FILE...: the first file with at least 32 colours in the game's screen.
colourful() {
    for f in "$@"; do
        n=$(convert "$f" -crop 640x480+80+60 -format %c histogram:info:- | wc -l)
        [ "$n" -ge 32 ] && { echo "$f $n"; return; }
    done
    echo "${1:-} ${n:-0}"
}

{
    echo "@100 key RETURN tap"
    for s in 300 400 500; do echo "@$s key RETURN tap"; done
    s=600
    while [ $s -le 1200 ]; do echo "@$s key SPACE tap"; s=$((s + 40)); done
} > "$out/input1.txt"
TAVU_INPUT="$out/input1.txt" TAVU_END_AFTER=CPRanking TAVU_MAX_STEPS=20000 shoot_scenes one

{
    echo "@100 key RETURN tap"
    s=200
    while [ $s -le 800 ]; do echo "@$s key SPACE tap"; s=$((s + 40)); done
} > "$out/input2.txt"
TAVU_INPUT="$out/input2.txt" TAVU_STAGE=19 TAVU_INVINCIBLE=1 TAVU_END_AFTER=CPMission TAVU_MAX_STEPS=1500 \
    shoot_scenes two

select_scene=CPWorldSelect
grep -q ' CPCharacter$' "$out/one.txt" && select_scene=CPCharacter
set -- "title:one CPMainPage first" "select:one $select_scene middle" \
    "stage:one CPMission middle" "boss:two CPMission last" \
    "gameover:one CPGameOver middle" "ranking:one CPRanking middle"
seen=""
for entry in "$@"; do
    what=${entry%%:*}
    found=$(colourful $(pick ${entry#*:}))
    f=${found% *}
    colours=${found##* }
    [ -n "$f" ] || { echo "no screenshot of the $what scene"; cat "$out/one.txt" "$out/two.txt" | awk '{print $2}' | uniq -c; exit 1; }
    [ "$colours" -ge 32 ] || { echo "$what ($f): only $colours colours"; exit 1; }
    sum=$(convert "$f" -crop 640x480+80+60 rgb:- | md5sum | cut -d' ' -f1)
    case " $seen " in *" $sum "*) echo "$what ($f) looks like an earlier scene"; exit 1 ;; esac
    seen="$seen $sum"
    cp "$f" "$out/shot-$what.png"
    echo "$what: $f, $colours colours"
done
rm -f "$out"/one-*.png "$out"/two-*.png
rm -rf "$out/data"
exit 0
