# Steps shared by the end-to-end scripts (sourced).
# prepare_run TAVU TAVU_TOOL OUTPUT_FOLDER: sets tavu, tool and out, empties
# the run's folder and generates the data set in "$out/data".
prepare_run() {
    tavu=$1
    tool=$2
    out=$3
    rm -rf "$out" && mkdir -p "$out/caps" "$out/run" || exit 1
    "$tool" data "$out/data" > "$out/data.log" 2>&1 || { echo "data set not made:"; cat "$out/data.log"; exit 1; }
}

# check_run EXPECTED_SCENES: the program ended with 0 ($rc), the
# scenes came in that order and no box was shown.
check_run() {
    [ $rc -eq 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
    scenes=$(grep '^Tavu: scene ' "$out/game.log" | sed 's/^Tavu: scene //' | tr '\n' ' ')
    [ "$scenes" = "$1" ] || { echo "scenes: $scenes (expected $1)"; cat "$out/game.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "boxes were shown:"; cat "$out/boxes.log"; exit 1; }
}
