# Checks shared by the end-to-end scripts (sourced; $out is the run's
# folder).  check_run EXPECTED_SCENES: the program ended with 0 ($rc), the
# scenes came in that order and no box was shown.
check_run() {
    [ $rc -eq 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
    scenes=$(grep '^Tavu: scene ' "$out/game.log" | sed 's/^Tavu: scene //' | tr '\n' ' ')
    [ "$scenes" = "$1" ] || { echo "scenes: $scenes (expected $1)"; cat "$out/game.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "boxes were shown:"; cat "$out/boxes.log"; exit 1; }
}
