#!/bin/sh
# Stages of the game in the real program, headless, on one freshly
# generated data set.  The title's start item enters stage index N
# (TAVU_STAGE); each run shows the stage's title phase, its first dialogue
# page, and Space taps skip the next pages.  Each run must end with 0, reach
# the mission scene and show no box; the captures of the title phase and of
# the first dialogue page must differ.
# With the virtual clock (TAVU_VIRTUAL_CLOCK) every stage index runs for
# 2,000 logic steps, and the final stage once more with two players: it must
# start as a fight against its boss for one player (once the boss classes
# are in the program: no clear before its opening dialogue ends) and as the
# duel for two.
# Without it, one stage of each kind (waves, waves and a boss, a lone boss,
# the final stage) runs for 300 steps on the real clock.  TAVU_E2E_STAGES
# gives any list instead ("22:2" is the final stage with two players).
#   e2e_stages.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/e2e_checks.sh"
prepare_run "$@"
if grep -q TAVU_VIRTUAL_CLOCK "$tavu"; then
    export TAVU_VIRTUAL_CLOCK=40
    steps=2000
    stages=${TAVU_E2E_STAGES:-0 1 2 3 4 5 6 7 8 9 10 11 12 19 20 21 22 22:2}
else
    steps=300
    stages=${TAVU_E2E_STAGES:-0 1 19 22}
fi
for run in $stages; do
    stage=${run%:2}
    {
        if [ "$stage" = "$run" ]; then
            echo "@100 key RETURN tap"
        else
            echo "@100 key DOWN tap"
            echo "@106 key RETURN tap"
        fi
        echo "@160 capture"
        echo "@260 capture"
        echo "@270 key SPACE tap"
        echo "@285 key SPACE tap"
    } > "$out/input.txt"
    rm -rf "$out/caps" && mkdir -p "$out/caps"
    : > "$out/boxes.log"
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
    TAVU_INPUT="$out/input.txt" TAVU_CAPTURE="$out/caps" TAVU_MAX_STEPS=$steps TAVU_STAGE=$stage TAVU_SEED=1 \
        "$tavu" "$out/data" > "$out/game.log" 2>&1
    rc=$?
    [ $rc -eq 0 ] || { echo "stage $run: exit code $rc"; cat "$out/game.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "stage $run: boxes were shown:"; cat "$out/boxes.log"; exit 1; }
    grep -q '^Tavu: scene CPMission$' "$out/game.log" || { echo "stage $run: no stage"; cat "$out/game.log"; exit 1; }
    if [ -n "$TAVU_VIRTUAL_CLOCK" ]; then
        # The mission names the stage it starts, and "duel" for the final
        # stage with two players.
        kind=""
        [ "$stage" = "$run" ] || kind=" duel"
        grep -q "^Tavu: stage $stage$kind at step " "$out/game.log" ||
            { echo "stage $run: did not start as expected:"; cat "$out/game.log"; exit 1; }
        # With the boss classes in the program the final stage is a fight:
        # it runs its opening dialogue and is not cleared before it ends.
        if [ "$run" = 22 ] && grep -q CIEBossClass "$tavu"; then
            course=$(grep '^Tavu: event stage 22: \(clear\|opening ends\)' "$out/game.log" | head -1)
            case "$course" in
            *"opening ends"*) ;;
            *) echo "stage 22: no boss fight for one player:"; cat "$out/game.log"; exit 1 ;;
            esac
        fi
    fi
    set -- $(ls "$out/caps"/*.png 2>/dev/null)
    [ $# -eq 2 ] || { echo "stage $run: expected 2 captures, got $#"; exit 1; }
    if cmp -s "$1" "$2"; then echo "stage $run: the title and the first page look the same"; exit 1; fi
    echo "stage $run: $(grep '^Tavu: \(scene\|stage [0-9]* \)' "$out/game.log" | sed 's/^Tavu: //' | tr '\n' ' ')"
done
exit 0
