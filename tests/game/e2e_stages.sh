#!/bin/sh
# Stages of the game in the real program, headless, on one freshly
# generated data set: one of each kind (waves, waves and a boss, a lone
# boss, the final stage), or every index given in TAVU_E2E_STAGES
# (e.g. "0 1 2 3 4 5 6 7 8 9 10 11 12 19 20 21 22", about 20 s a stage).
# The title's start item enters stage index N
# (TAVU_STAGE) and the program runs for 300 logic steps: the stage's title
# phase, its first dialogue page, and Space taps that skip the next pages
# (the long runs of every script are in the stage-event tests).  Each run must end with 0, reach the mission
# scene and show no box; the captures of the title phase and of the first
# dialogue page must differ.
#   e2e_stages.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/e2e_checks.sh"
prepare_run "$@"
{
    echo "@100 key RETURN tap"
    echo "@160 capture"
    echo "@260 capture"
    echo "@270 key SPACE tap"
    echo "@285 key SPACE tap"
} > "$out/input.txt"
for stage in ${TAVU_E2E_STAGES:-0 1 19 22}; do
    rm -rf "$out/caps" && mkdir -p "$out/caps"
    : > "$out/boxes.log"
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
    TAVU_INPUT="$out/input.txt" TAVU_CAPTURE="$out/caps" TAVU_MAX_STEPS=300 TAVU_STAGE=$stage TAVU_SEED=1 \
        "$tavu" "$out/data" > "$out/game.log" 2>&1
    rc=$?
    [ $rc -eq 0 ] || { echo "stage $stage: exit code $rc"; cat "$out/game.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "stage $stage: boxes were shown:"; cat "$out/boxes.log"; exit 1; }
    grep -q '^Tavu: scene CPMission$' "$out/game.log" || { echo "stage $stage: no stage"; cat "$out/game.log"; exit 1; }
    set -- $(ls "$out/caps"/*.png 2>/dev/null)
    [ $# -eq 2 ] || { echo "stage $stage: expected 2 captures, got $#"; exit 1; }
    if cmp -s "$1" "$2"; then echo "stage $stage: the title and the first page look the same"; exit 1; fi
    echo "stage $stage: $(grep '^Tavu: scene ' "$out/game.log" | sed 's/^Tavu: scene //' | tr '\n' ' ')"
done
exit 0
