#!/bin/sh
# The real program, headless, on a freshly generated data set with neither a
# progress nor a ranking file, from the title through the hero choice and the
# chapter select into stage 0, which it plays to its end, and on into
# stage 1; the run is stopped once stage 1 has started (its boss fight is
# not part of this run).
#   e2e_play.sh skip|read TAVU TAVU_TOOL OUTPUT_FOLDER
# skip: the first hero, the opening dialogue skipped page by page with Space;
# read: the second hero, every opening page shown its whole time.
# The heroes cannot be hurt (TAVU_INVINCIBLE) and fight by a repeated stretch
# of keys; the clock is virtual (TAVU_VIRTUAL_CLOCK), so the run goes the
# same on every machine.  Checks: the scenes, the course of stage 0 (its
# dialogue pages, the three waves, the clear, the closing title and
# dialogue), no box, the progress file holding exactly "0" (created by the
# chapter select; stage 0 saves nothing) and no ranking file.
mode=$1
shift
. "$(dirname "$0")/e2e_checks.sh"
need_run_settings "$1"
prepare_run "$@"
rm -f "$out/data/Ovlt.ssv" "$out/data/ranking.Dat"
{
    echo "@100 key RETURN tap"          # title: one player
    if [ "$mode" = read ]; then
        echo "@180 key RIGHT tap"       # the second hero
    fi
    echo "@190 key RETURN tap"          # hero confirmed
    echo "@300 key RETURN tap"          # chapter 0 (the only one open)
    if [ "$mode" = skip ]; then
        # stage 0 starts at step 355; its title phase lasts 52 steps
        echo "@420 key SPACE tap"
        echo "@440 key SPACE tap"
        echo "@460 key SPACE tap"
        start=530
    else
        start=700
    fi
    fight_keys $start
} > "$out/input.txt"
run_to_stage_1
[ $rc -eq 143 ] || { echo "exit code $rc (expected the stop at stage 1)"; cat "$out/game.log"; exit 1; }
rc=0
check_run "CPLoad CPMainPage CPCharacter CPWorldSelect CPMission CPMission "
grep -q '^Tavu: stage 1 at step ' "$out/game.log" || { echo "stage 1 never started"; exit 1; }

course=$(grep '^Tavu: event stage 0: ' "$out/game.log" | sed 's/^Tavu: event stage 0: //; s/ at step [0-9]*$//' | tr '\n' '|')
expected="opening page 1|opening page 2|opening page 3|opening ends|wave 1|wave 2|wave 3|clear|closing title|closing page 1|closing page 2|closing page 3|closing ends|"
[ "$course" = "$expected" ] || { echo "stage 0 ran: $course"; echo "expected:    $expected"; exit 1; }
# Steps from each opening page to the next (and from the last to the end).
at() { grep "^Tavu: event stage 0: $1 at step " "$out/game.log" | sed 's/.* at step //'; }
p1=$(at "opening page 1"); p2=$(at "opening page 2"); p3=$(at "opening page 3"); end=$(at "opening ends")
gaps="$((p2 - p1)) $((p3 - p2)) $((end - p3))"
if [ "$mode" = read ]; then
    [ "$gaps" = "76 76 75" ] || { echo "opening pages lasted $gaps steps (expected 76 each)"; exit 1; }
else
    for g in $gaps; do
        [ $g -lt 75 ] || { echo "opening pages lasted $gaps steps: a page was not skipped"; exit 1; }
    done
fi
c1=$(at "closing page 1"); c2=$(at "closing page 2")
[ $((c2 - c1)) -eq 76 ] || { echo "the first closing page lasted $((c2 - c1)) steps"; exit 1; }

printf '0' > "$out/progress.expected"
cmp "$out/data/Ovlt.ssv" "$out/progress.expected" || { echo "Ovlt.ssv: $(od -c "$out/data/Ovlt.ssv")"; exit 1; }
[ ! -e "$out/data/ranking.Dat" ] || { echo "a ranking file was written"; exit 1; }
echo "$mode: stage 0 course $course; opening page gaps $gaps"
exit 0
