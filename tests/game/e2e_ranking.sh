#!/bin/sh
# The real program, headless, on a freshly generated data set with a ranking
# file of our own: title -> hero choice (the second hero) -> chapter select
# -> stage 0, where the hero stands still until every life and the continue
# are gone -> game over -> ranking, where the first player enters a name ->
# title.  The clock is virtual (TAVU_VIRTUAL_CLOCK), so the run goes the same
# on every machine.  Checks the scenes, no box, and that "ranking.Dat" and
# "Ovlt.ssv" then hold exactly the bytes the ranking and the chapter select
# write for this run.
#   e2e_ranking.sh TAVU TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/e2e_checks.sh"
need_run_settings "$1"
prepare_run "$@"
rm -f "$out/data/Ovlt.ssv"

# One 16-byte record, little-endian: slot, three name codes, score (signed),
# stage index, hero code.
byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
le16() { byte $1; byte $(($1 >> 8)); }
le32() { v=$(($1 & 0xFFFFFFFF)); le16 $((v & 0xFFFF)); le16 $((v >> 16)); }
record() { le16 $1; le16 $2; le16 $3; le16 $4; le32 $5; le16 $6; le16 $7; }

# The stored table, best first; the slot numbers read are not used.
{
    record 0x4141  7  4 11  900 12 1
    record      9 26 27 28  800 22 0
    record      0 63 63 63  700 19 1
    record      5  0  1  2  600  3 0
    record      2 36 40 62  500  1 1
    record      1 25 25 25   -5  0 0
} > "$out/data/ranking.Dat"
# Afterwards: the five best kept with their slot numbers 0-4, then the new
# result of slot 6 (score 0 above -5: the hero struck nothing) with the name
# typed below (codes 2, 1, 61), stage 0 and hero code 1 (the second hero).
# The one-player game's slot 7 (score -10) and the -5 fall out.
{
    record 0  7  4 11  900 12 1
    record 1 26 27 28  800 22 0
    record 2 63 63 63  700 19 1
    record 3  0  1  2  600  3 0
    record 4 36 40 62  500  1 1
    record 6  2  1 61    0  0 1
} > "$out/ranking.expected"

# The game over comes at about step 16341 and the ranking 252 steps later;
# its name entry opens about 100 steps after that (or at the first key) and
# waits up to 1001 steps, so the name keys at step 17131 meet it with room
# on both sides.
cat > "$out/input.txt" <<'SCRIPT'
@100 key RETURN tap
@180 key RIGHT tap
@190 key RETURN tap
@300 key RETURN tap
# first character: down twice gives 2
@17131 key KP_2 tap
@17135 key KP_2 tap
@17139 key KP_6 tap
# second: up from 0 gives 62, then down 63 (blank), 0 and 1
@17143 key KP_8 tap
@17147 key KP_2 tap
@17151 key KP_2 tap
@17155 key KP_2 tap
@17159 key KP_6 tap
# third: up twice gives 62 and 61; attack (B) ends the entry
@17163 key KP_8 tap
@17167 key KP_8 tap
@17171 key 0x35 tap
SCRIPT
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
TAVU_INPUT="$out/input.txt" TAVU_MAX_STEPS=17525 TAVU_SEED=1 TAVU_VIRTUAL_CLOCK=40 \
    "$tavu" "$out/data" > "$out/game.log" 2>&1
rc=$?
check_run "CPLoad CPMainPage CPCharacter CPWorldSelect CPMission CPGameOver CPRanking CPMainPage "
cmp "$out/data/ranking.Dat" "$out/ranking.expected" || {
    echo "ranking.Dat:"; od -A d -t d2 "$out/data/ranking.Dat"
    echo "expected:"; od -A d -t d2 "$out/ranking.expected"
    exit 1
}
printf '0' > "$out/progress.expected"
cmp "$out/data/Ovlt.ssv" "$out/progress.expected" || { echo "Ovlt.ssv: $(od -c "$out/data/Ovlt.ssv")"; exit 1; }
echo "scenes $scenes; ranking.Dat and Ovlt.ssv as expected"
exit 0
