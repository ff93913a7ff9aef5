#!/bin/sh
# The real program in an SDL window on a virtual X server: while the opening
# movie plays a screenshot must show its picture (the cyan sky over the
# street, centred in the window), and the program must go on to the title
# and end by itself with exit code 0.  Exit 77 (skipped) where xvfb-run or
# ImageMagick is missing.
#   xvfb_opening.sh TAVU TAVU_TOOL OUTPUT_FOLDER
tavu=$1
tool=$2
out=$3
for t in xvfb-run convert; do
    command -v "$t" >/dev/null 2>&1 || { echo "skipped: $t is not installed"; exit 77; }
done
if command -v import >/dev/null 2>&1; then shot=import
elif command -v xwd >/dev/null 2>&1; then shot=xwd
else echo "skipped: neither import nor xwd is installed"; exit 77
fi
rm -rf "$out" && mkdir -p "$out/run" || exit 1
"$tool" data "$out/data" > "$out/data.log" 2>&1 || { echo "data set not made:"; cat "$out/data.log"; exit 1; }

XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MAX_STEPS=120 \
xvfb-run -a -s "-screen 0 800x600x24" sh -c '
    tavu=$1; out=$2; shot=$3
    "$tavu" "$out/data" > "$out/game.log" 2>&1 &
    pid=$!
    n=0
    while ! grep -q "movie opening.mpg" "$out/game.log" 2>/dev/null && [ $n -lt 300 ] && kill -0 $pid 2>/dev/null; do
        sleep 0.1; n=$((n+1))
    done
    # The opening lasts four seconds.
    sleep 1.5
    if [ "$shot" = import ]; then import -window root "$out/screen.png"
    else xwd -root -silent > "$out/screen.xwd" && convert "xwd:$out/screen.xwd" "$out/screen.png"
    fi
    wait $pid
    echo $? > "$out/rc"
' sh "$tavu" "$out" "$shot"

grep -q "movie opening.mpg" "$out/game.log" || { echo "the opening never played:"; cat "$out/game.log"; exit 1; }
[ -f "$out/screen.png" ] || { echo "no screenshot was taken"; exit 1; }
rc=$(cat "$out/rc" 2>/dev/null)
[ "$rc" = 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
grep -q "scene CPMainPage" "$out/game.log" || { echo "the title never came after the movies:"; cat "$out/game.log"; exit 1; }
convert "$out/screen.png" -format %c histogram:info:- > "$out/histogram.txt" || exit 1
count() {
    awk -v r="$1" -v g="$2" -v b="$3" -v t="$4" '
        function abs(v) { return v < 0 ? -v : v }
        {
            n = $1; sub(":", "", n)
            if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
                split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
                if (abs(c[1] - r) <= t && abs(c[2] - g) <= t && abs(c[3] - b) <= t) total += n
            }
        }
        END { print total + 0 }' "$out/histogram.txt"
}
sky=$(count 45 195 210 20)
[ "$sky" -ge 3000 ] || { echo "opening: $sky sky pixels"; head -30 "$out/histogram.txt"; exit 1; }
echo "screenshot $out/screen.png shows the opening ($sky sky pixels)"
exit 0
