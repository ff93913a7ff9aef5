#!/bin/sh
# The real program in an SDL window on a virtual X server: once the title
# menu is up a screenshot must show it (the gold of its title logo and many
# colours of its picture), and the program must end by itself with exit code
# 0.  Exit 77
# (skipped) where xvfb-run or ImageMagick is missing.
#   xvfb_title.sh TAVU TAVU_TOOL OUTPUT_FOLDER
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

# No window manager runs on the virtual screen: the window stays a window.
XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MAX_STEPS=250 \
xvfb-run -a -s "-screen 0 800x600x24" sh -c '
    tavu=$1; out=$2; shot=$3
    "$tavu" "$out/data" > "$out/game.log" 2>&1 &
    pid=$!
    # The title takes input about five seconds after the start.
    n=0
    while ! grep -q "scene CPMainPage" "$out/game.log" 2>/dev/null && [ $n -lt 300 ] && kill -0 $pid 2>/dev/null; do
        sleep 0.1; n=$((n+1))
    done
    sleep 2
    if [ "$shot" = import ]; then import -window root "$out/screen.png"
    else xwd -root -silent > "$out/screen.xwd" && convert "xwd:$out/screen.xwd" "$out/screen.png"
    fi
    wait $pid
    echo $? > "$out/rc"
' sh "$tavu" "$out" "$shot"

grep -q "scene CPMainPage" "$out/game.log" || { echo "the title never came:"; cat "$out/game.log"; exit 1; }
[ -f "$out/screen.png" ] || { echo "no screenshot was taken"; exit 1; }
rc=$(cat "$out/rc" 2>/dev/null)
[ "$rc" = 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
convert "$out/screen.png" -format %c histogram:info:- > "$out/histogram.txt" || exit 1
# Pixels whose colour lies within the given channel ranges.
count() {
    awk -v r0="$1" -v r1="$2" -v g0="$3" -v g1="$4" -v b0="$5" -v b1="$6" '
        {
            n = $1; sub(":", "", n)
            if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
                split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
                if (c[1] >= r0 && c[1] <= r1 && c[2] >= g0 && c[2] <= g1 && c[3] >= b0 && c[3] <= b1) total += n
            }
        }
        END { print total + 0 }' "$out/histogram.txt"
}
# The 640x480 window is centred on the 800x600 screen: 80 black columns on
# each side.
for x in 0 720; do
    band=$(convert "$out/screen.png" -crop 80x600+$x+0 -format %c histogram:info:-)
    if [ "$(echo "$band" | grep -c .)" -ne 1 ] || ! echo "$band" | grep -q "(0,0,0)"; then
        echo "columns $x..$((x + 79)) are not all black: the window is not centred"; exit 1
    fi
done
gold=$(count 220 255 110 250 0 170)
[ "$gold" -ge 2000 ] || { echo "title: $gold gold pixels"; head -30 "$out/histogram.txt"; exit 1; }
colours=$(wc -l < "$out/histogram.txt")
[ "$colours" -ge 200 ] || { echo "title: only $colours colours"; exit 1; }
echo "screenshot $out/screen.png shows the title menu ($gold title pixels, $colours colours)"
exit 0
