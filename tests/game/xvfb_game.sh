# Shared by the Xvfb tests of the real program (sourced, not run): the tools
# check, the data set, one run in an SDL window on a virtual X server with a
# screenshot, and counting colours in the screenshot.
#   . xvfb_game.sh; xvfb_prepare TAVU TAVU_TOOL OUTPUT_FOLDER
#   xvfb_shoot "LOG LINE" SECONDS MAX_STEPS; count R G B TOLERANCE
#   xvfb_shoot_series "LOG LINE" MAX_STEPS (screen-N.png every second)

# Exit 77 (skipped) where xvfb-run or ImageMagick is missing.
xvfb_prepare() {
    tavu=$1; tool=$2; out=$3
    for t in xvfb-run convert; do
        command -v "$t" >/dev/null 2>&1 || { echo "skipped: $t is not installed"; exit 77; }
    done
    if command -v import >/dev/null 2>&1; then shot=import
    elif command -v xwd >/dev/null 2>&1; then shot=xwd
    else echo "skipped: neither import nor xwd is installed"; exit 77
    fi
    rm -rf "$out" && mkdir -p "$out/run" || exit 1
    "$tool" data "$out/data" > "$out/data.log" 2>&1 || { echo "data set not made:"; cat "$out/data.log"; exit 1; }
}

# Runs the game until TAVU_MAX_STEPS ends it; SECONDS after the log line
# first appears the screen is taken.  The run must end with exit code 0.
xvfb_shoot() {
    # No window manager runs on the virtual screen: the window stays a window.
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MAX_STEPS=$3 \
    xvfb-run -a -s "-screen 0 800x600x24" sh -c '
        tavu=$1; out=$2; shot=$3; line=$4; delay=$5
        "$tavu" "$out/data" > "$out/game.log" 2>&1 &
        pid=$!
        n=0
        while ! grep -q "$line" "$out/game.log" 2>/dev/null && [ $n -lt 300 ] && kill -0 $pid 2>/dev/null; do
            sleep 0.1; n=$((n+1))
        done
        sleep "$delay"
        if [ "$shot" = import ]; then import -window root "$out/screen.png"
        else xwd -root -silent > "$out/screen.xwd" && convert "xwd:$out/screen.xwd" "$out/screen.png"
        fi
        wait $pid
        echo $? > "$out/rc"
    ' sh "$tavu" "$out" "$shot" "$1" "$2"
    grep -q "$1" "$out/game.log" || { echo "never logged \"$1\":"; cat "$out/game.log"; exit 1; }
    [ -f "$out/screen.png" ] || { echo "no screenshot was taken"; exit 1; }
    rc=$(cat "$out/rc" 2>/dev/null)
    [ "$rc" = 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
    convert "$out/screen.png" -format %c histogram:info:- > "$out/histogram.txt" || exit 1
}

# Runs the game until TAVU_MAX_STEPS ends it; from the log line on, the
# screen is taken every second (screen-1.png, screen-2.png ...), so a check
# can look for the moment it needs however fast the build runs.  The run
# must end with exit code 0.
xvfb_shoot_series() {
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MAX_STEPS=$2 \
    xvfb-run -a -s "-screen 0 800x600x24" sh -c '
        tavu=$1; out=$2; shot=$3; line=$4
        "$tavu" "$out/data" > "$out/game.log" 2>&1 &
        pid=$!
        n=0
        while ! grep -q "$line" "$out/game.log" 2>/dev/null && [ $n -lt 600 ] && kill -0 $pid 2>/dev/null; do
            sleep 0.1; n=$((n+1))
        done
        i=0
        while kill -0 $pid 2>/dev/null && [ $i -lt 120 ]; do
            i=$((i+1))
            if [ "$shot" = import ]; then import -window root "$out/screen-$i.png" 2>/dev/null
            else xwd -root -silent > "$out/screen.xwd" && convert "xwd:$out/screen.xwd" "$out/screen-$i.png"
            fi
            sleep 1
        done
        wait $pid
        echo $? > "$out/rc"
    ' sh "$tavu" "$out" "$shot" "$1"
    grep -q "$1" "$out/game.log" || { echo "never logged \"$1\":"; cat "$out/game.log"; exit 1; }
    rc=$(cat "$out/rc" 2>/dev/null)
    [ "$rc" = 0 ] || { echo "exit code $rc"; cat "$out/game.log"; exit 1; }
    ls "$out"/screen-*.png >/dev/null 2>&1 || { echo "no screenshot was taken"; exit 1; }
}

# Pixels of the screenshot within TOLERANCE of (R, G, B) in every channel.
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

# The 640x480 window is centred on the 800x600 screen: 80 black columns on
# each side.
expect_centred() {
    for x in 0 720; do
        band=$(convert "$out/screen.png" -crop 80x600+$x+0 -format %c histogram:info:-)
        if [ "$(echo "$band" | grep -c .)" -ne 1 ] || ! echo "$band" | grep -q "(0,0,0)"; then
            echo "columns $x..$((x + 79)) are not all black: the window is not centred"; exit 1
        fi
    done
}
