#!/bin/sh
# The real program, headless, on a freshly generated data set, entering a
# stage straight from the title (TAVU_STAGE): loading -> title -> the
# mission scene, whose picture changes while the stage runs and player 1
# presses keypad 6 (walk), slash (attack) and full stop (jump), then Esc,
# down and Enter in the pause menu return to the title.  Checks the scenes,
# that no box was shown, that two captures of the stage differ and that the
# program exits with 0.
#   e2e_stage.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/e2e_checks.sh"
prepare_run "$@"
cat > "$out/input.txt" <<'SCRIPT'
@100 key RETURN tap
@300 capture
@310 key KP_6 down
@380 key KP_6 up
@390 key 0x35 tap
@400 key 0x34 tap
@420 capture
@430 key ESCAPE tap
@436 key KP_2 tap
@442 key RETURN tap
SCRIPT
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
TAVU_INPUT="$out/input.txt" TAVU_CAPTURE="$out/caps" TAVU_MAX_STEPS=480 TAVU_STAGE=0 TAVU_SEED=1 \
    "$tavu" "$out/data" > "$out/game.log" 2>&1
rc=$?
check_run "CPLoad CPMainPage CPMission CPMainPage "
set -- $(ls "$out/caps"/*.png 2>/dev/null)
[ $# -eq 2 ] || { echo "expected 2 captures, got $#"; exit 1; }
if cmp -s "$1" "$2"; then echo "the stage did not move between the captures"; exit 1; fi
echo "scenes $scenes; captures $*"
exit 0
