#!/bin/sh
# The real program, headless, on a freshly generated data set with a seeded
# progress file: loading -> title -> one player -> hero choice (Enter) ->
# chapter select -> two chapters to the right -> the stage scene.  Checks the order of scenes,
# that the chapter select's picture changes when the selection moves, that
# the progress file keeps its value, that no box was shown and the exit code.
#   e2e_chapter.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/e2e_checks.sh"
prepare_run "$@"
printf '526344' > "$out/data/Ovlt.ssv"
cat > "$out/input.txt" <<'SCRIPT'
@100 key RETURN tap
@180 key RETURN tap
@300 capture
@310 key RIGHT tap
@316 key RIGHT tap
@322 capture
@330 key RETURN tap
SCRIPT
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
TAVU_INPUT="$out/input.txt" TAVU_CAPTURE="$out/caps" TAVU_MAX_STEPS=460 TAVU_SEED=1 \
    "$tavu" "$out/data" > "$out/game.log" 2>&1
rc=$?
check_run "CPLoad CPMainPage CPCharacter CPWorldSelect CPMission "
[ "$(cat "$out/data/Ovlt.ssv")" = "526344" ] || { echo "progress file changed: $(cat "$out/data/Ovlt.ssv")"; exit 1; }
set -- $(ls "$out/caps"/*.png 2>/dev/null)
[ $# -eq 2 ] || { echo "expected 2 captures, got $#"; exit 1; }
if cmp -s "$1" "$2"; then echo "the chapter select did not change when the selection moved"; exit 1; fi
echo "scenes $scenes; captures $*"
exit 0
