#!/bin/sh
# The real program, headless, on a freshly generated data set, driven by a
# scripted input file: loading -> title -> options -> back -> quit.  Checks
# the order of scenes and movies, that the title's capture differs from the loading
# frame, that no box was shown and that the program exits with 0.
#   e2e_headless.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/e2e_checks.sh"
prepare_run "$@"
cat > "$out/input.txt" <<'SCRIPT'
# loading: steps 1-52, then the title's intro
@30 capture
@95 capture
@100 key DOWN tap
@106 key DOWN tap
@112 key RETURN tap
@190 capture
@200 key DOWN tap
@206 key DOWN tap
@212 key DOWN tap
@218 key DOWN tap
@224 key DOWN tap
@232 key RETURN tap
@320 key DOWN tap
@326 key DOWN tap
@332 key DOWN tap
@340 key RETURN tap
SCRIPT
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
TAVU_INPUT="$out/input.txt" TAVU_CAPTURE="$out/caps" TAVU_MAX_STEPS=2000 \
    "$tavu" "$out/data" > "$out/game.log" 2>&1
rc=$?
check_run "CPLoad CPMainPage CPOption CPMainPage CPQuit "
# The logo and the opening play inside the loading scene, before the title.
movies=$(grep -E '^Tavu: (movie|scene) ' "$out/game.log" | sed 's/^Tavu: //' | head -4 | tr '\n' ' ')
expected="scene CPLoad movie nalvex.mpg movie opening.mpg scene CPMainPage "
[ "$movies" = "$expected" ] || { echo "start: $movies (expected $expected)"; cat "$out/game.log"; exit 1; }
set -- $(ls "$out/caps"/*.png 2>/dev/null)
[ $# -eq 3 ] || { echo "expected 3 captures, got $#"; exit 1; }
if cmp -s "$1" "$2"; then echo "the title's capture equals the loading frame"; exit 1; fi
if cmp -s "$2" "$3"; then echo "the options' capture equals the title's"; exit 1; fi
echo "scenes $scenes; captures $*"
exit 0
