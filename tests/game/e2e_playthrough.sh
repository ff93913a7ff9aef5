#!/bin/sh
# The whole game in the real program, headless, on the virtual clock, on a
# freshly generated data set with no progress file: the title's one- or
# two-player item, the select scenes, then every stage of the game in order
# (0 to 12, 19 to 22), played by a script that walks, strikes and jumps,
# with heroes that ignore every blow (TAVU_INVINCIBLE).
#   one player: on to the game clear and the ranking; the program ends when
#               the ranking leaves (exit 0) and the progress file holds the
#               last chapter;
#   two players: on to the final stage's duel of the two heroes, which
#               cannot end while neither takes damage: the run is stopped
#               there (SIGTERM, exit 143).
# Checked: the order of scenes and stages, no box, the frames captured in
# each stage all differ, and the arenas' high-water marks (printed) stay
# within their budgets.
#   e2e_playthrough.sh TAVU TAVU_TOOL OUTPUT_FOLDER one|two [STAGES]
# STAGES (default 17, every stage) ends the run earlier, at the start of the
# STAGES-th stage (the sanitizer build's shorter variant).
. "$(dirname "$0")/e2e_checks.sh"
. "$(dirname "$0")/playthrough_input.sh"
mode=$4
stages=${5:-17}
prepare_run "$1" "$2" "$3"
case $mode in
one) players=1; title="@100 key RETURN tap" ;;
two) players="1 2"; title="@96 key KP_2 tap
@100 key RETURN tap" ;;
*) echo "mode one or two"; exit 2 ;;
esac
{ echo "$title"; play_loop 150 $players; } > "$out/input.txt"
: > "$out/boxes.log"
all="0 1 2 3 4 5 6 7 8 9 10 11 12 19 20 21 22"
last=$(echo $all | cut -d' ' -f"$stages")
start=$(date +%s)
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
TAVU_INPUT="$out/input.txt" TAVU_CAPTURE="$out/caps" TAVU_CAPTURE_EVERY=100 TAVU_MAX_STEPS=450000 TAVU_SEED=1 \
TAVU_VIRTUAL_CLOCK=40 TAVU_INVINCIBLE=1 TAVU_MEMORY_REPORT=1 TAVU_END_AFTER=CPRanking \
    "$tavu" "$out/data" > "$out/game.log" 2>&1 &
pid=$!
# The run is stopped where it should end by itself no more (the duel, or the
# shorter variant's last stage), once two more frames of that stage are captured.
stop_at=""
if [ "$mode" = two ] && [ "$stages" -eq 17 ]; then stop_at="stage 22 duel"; fi
if [ "$stages" -lt 17 ]; then stop_at="stage $last"; fi
stopped=0
while kill -0 $pid 2>/dev/null; do
    if [ -n "$stop_at" ] && grep -q "^Tavu: $stop_at at" "$out/game.log"; then
        n=$(ls "$out/caps" | wc -l)
        # a frame is captured every 100 presents: wait for two more of the stage
        while kill -0 $pid 2>/dev/null && [ "$(ls "$out/caps" | wc -l)" -lt $((n + 2)) ]; do sleep 0.2; done
        kill -TERM $pid 2>/dev/null
        stopped=1
        break
    fi
    sleep 0.5
done
wait $pid
rc=$?
echo "run: $(($(date +%s) - start)) s, exit $rc"
if [ $stopped -eq 1 ]; then
    [ $rc -eq 143 ] || { echo "stopped run: exit code $rc (expected 143)"; tail -20 "$out/game.log"; exit 1; }
    rc=0
fi
grep '^Tavu: stage [0-9]*\( duel\)\? at step\|^Tavu: arena\|^Tavu: [0-9]* logic steps' "$out/game.log"

# Scenes and stages in order.
if [ -n "$stop_at" ]; then
    n_missions=$stages
    tail_scenes=""
else
    n_missions=17
    tail_scenes="CPGameClear CPRanking CPMainPage "
fi
missions=""
i=0
while [ $i -lt $n_missions ]; do missions="${missions}CPMission "; i=$((i + 1)); done
scenes=$(grep '^Tavu: scene ' "$out/game.log" | sed 's/^Tavu: scene //' | tr '\n' ' ')
case "$scenes" in
"CPLoad CPMainPage CPWorldSelect $missions$tail_scenes" | "CPLoad CPMainPage CPCharacter CPWorldSelect $missions$tail_scenes") ;;
*)
    echo "scenes: $scenes"
    echo "expected: CPLoad CPMainPage [CPCharacter] CPWorldSelect $missions$tail_scenes"
    echo "the run ended in: $(grep '^Tavu: stage [0-9]*\( duel\)\? at' "$out/game.log" | tail -1) ($(grep '^Tavu: [0-9]* logic steps' "$out/game.log"))"
    exit 1
    ;;
esac
check_run "$scenes"
played=$(sed -n 's/^Tavu: stage \([0-9]*\)\( duel\)\{0,1\} at step .*/\1/p' "$out/game.log" | tr '\n' ' ')
expected=$(echo $all | cut -d' ' -f1-"$n_missions")
[ "$played" = "$expected " ] || { echo "stages: $played (expected $expected)"; exit 1; }
if [ "$mode" = two ] && [ "$stages" -eq 17 ]; then
    grep -q '^Tavu: stage 22 duel at' "$out/game.log" || { echo "the final stage is no duel"; exit 1; }
fi
if [ "$mode" = one ] && [ -z "$stop_at" ]; then
    [ "$(cat "$out/data/Ovlt.ssv")" = 2048 ] || { echo "progress file: $(cat "$out/data/Ovlt.ssv") (expected 2048, chapter 8 at Normal)"; exit 1; }
    [ "$(wc -c < "$out/data/ranking.Dat")" -eq 96 ] || { echo "no ranking table written"; exit 1; }
fi

# The frames captured in each stage differ from each other.
ls "$out/caps"/*.png | sort > "$out/frames.txt"
total=$(wc -l < "$out/frames.txt")
sed -n 's/^Tavu: stage \([0-9]*\)\( duel\)\{0,1\} at step [0-9]*, \([0-9]*\) frames captured$/\1 \3/p' "$out/game.log" > "$out/marks.txt"
echo "end $total" >> "$out/marks.txt"
prev=""
while read -r stage first; do
    if [ -n "$prev" ]; then
        set -- $prev
        from=$(($2 + 1))
        count=$((first - $2))
        [ $count -ge 2 ] || { echo "stage $1: $count frames captured"; exit 1; }
        dup=$(sed -n "${from},${first}p" "$out/frames.txt" | xargs md5sum | awk '{print $1}' | sort | uniq -d | head -1)
        [ -z "$dup" ] || { echo "stage $1: two captured frames are the same"; exit 1; }
    fi
    prev="$stage $first"
done < "$out/marks.txt"

# The arenas stay within their budgets.
if grep -q '^Tavu: arena .* OVER$' "$out/game.log"; then
    echo "an arena went over its budget"
    exit 1
fi
[ "$(grep -c '^Tavu: arena ' "$out/game.log")" -eq 7 ] || { echo "no arena report"; exit 1; }
# A passed run keeps its log and frames, not its data set.
rm -rf "$out/data"
exit 0
