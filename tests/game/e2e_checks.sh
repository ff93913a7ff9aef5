# Steps shared by the end-to-end scripts (sourced).
. "$(dirname "$0")/../support/data_set.sh"

# prepare_run TAVU TAVU_TOOL OUTPUT_FOLDER: sets tavu, tool and out, empties
# the run's folder and makes "$out/data" a program folder of its own on the
# build tree's data set.
prepare_run() {
    tavu=$1
    tool=$2
    out=$3
    rm -rf "$out" && mkdir -p "$out/caps" "$out/run" || exit 1
    use_data_set "$tool" "$out/data"
}

# check_run EXPECTED_SCENES: the program ended with 0 ($rc), the
# scenes came in that order and no box was shown.
check_run() {
    [ $rc -eq 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
    scenes=$(grep '^Tavu: scene ' "$out/game.log" | sed 's/^Tavu: scene //' | tr '\n' ' ')
    [ "$scenes" = "$1" ] || { echo "scenes: $scenes (expected $1)"; cat "$out/game.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "boxes were shown:"; cat "$out/boxes.log"; exit 1; }
}

# need_run_settings TAVU: exits 77 (skipped) when the program does not know
# the settings whole runs need (the virtual clock and invincible heroes).
need_run_settings() {
    for s in TAVU_VIRTUAL_CLOCK TAVU_INVINCIBLE; do
        grep -q "$s" "$1" || { echo "the program has no $s: skipped"; exit 77; }
    done
}

# fight_keys STEP: from that step on, for ever, the first player walks a
# little right, strikes three times to each side, steps up or down, and
# walks on, so that enemies on any side and depth are met.
fight_keys() {
    o=0
    for depth in KP_8 KP_2 KP_2 KP_8; do
        for side in KP_6 KP_4; do
            echo "@$(($1 + o)) key $side down"; echo "@$(($1 + o + 2)) key $side up"
            o=$((o + 3))
            for i in 1 2 3; do echo "@$(($1 + o)) key 0x35 tap"; o=$((o + 4)); done
        done
        echo "@$(($1 + o)) key $depth down"; echo "@$(($1 + o + 5)) key $depth up"
        o=$((o + 6))
    done
    echo "@$(($1 + o)) key KP_6 down"; echo "@$(($1 + o + 14)) key KP_6 up"
    o=$((o + 15))
    echo "loop @$1 @$(($1 + o + 1))"
}

# run_to_stage_1: runs the program on "$out/input.txt" with the virtual clock
# and invincible heroes, and ends it with SIGTERM as soon as stage 1 has
# started (the stage's title phase and dialogue leave plenty of steps for
# that); at most 30000 steps.  Sets rc.
run_to_stage_1() {
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
    TAVU_INPUT="$out/input.txt" TAVU_MAX_STEPS=30000 TAVU_SEED=1 TAVU_VIRTUAL_CLOCK=40 TAVU_INVINCIBLE=1 \
        "$tavu" "$out/data" > "$out/game.log" 2>&1 &
    pid=$!
    while kill -0 $pid 2>/dev/null; do
        if grep -q '^Tavu: stage 1 at step ' "$out/game.log"; then
            kill -TERM $pid
            break
        fi
        sleep 0.05
    done
    wait $pid
    rc=$?
}
