# Shared by the tests of the real program in an SDL window on a virtual X
# server (sourced, not run):
#   . xvfb_game.sh; on_virtual_screen "$0" "$@"; xvfb_prepare TAVU TAVU_TOOL OUTPUT_FOLDER
#   start_game [ARGS...]     the program in the background (pid), log game.log
#   end_game                 waits for it to end by itself with exit code 0
# The program runs on the virtual clock held to about 100 logic steps a
# second (TAVU_VIRTUAL_CLOCK=40:10), so what it shows at a given step is the
# same on every machine, and the screenshots (screen.sh) stop it while each
# is taken.
. "$(dirname "$0")/../support/data_set.sh"
. "$(dirname "$0")/../support/screen.sh"

xvfb_prepare() {
    tavu=$1; tool=$2; out=$3
    rm -rf "$out" && mkdir -p "$out/run" || exit 1
    use_data_set "$tool" "$out/data"
    : > "$out/boxes.log"
}

# No window manager runs on the virtual screen: the window stays a window.
start_game() {
    XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_WINDOWED=1 TAVU_MSGBOX=no TAVU_MSGBOX_LOG="$out/boxes.log" \
    TAVU_VIRTUAL_CLOCK=${TAVU_VIRTUAL_CLOCK:-40:10} TAVU_SEED=1 \
        "$tavu" "$out/data" "$@" > "$out/game.log" 2>&1 &
    pid=$!
}

end_game() {
    wait $pid
    rc=$?
    [ $rc -eq 0 ] || { echo "exit code $rc"; tail -30 "$out/game.log"; exit 1; }
    [ ! -s "$out/boxes.log" ] || { echo "boxes were shown:"; cat "$out/boxes.log"; exit 1; }
}

# A screenshot check failed to come: the program is ended and the test fails.
give_up() {
    kill -CONT $pid 2>/dev/null
    kill -TERM $pid 2>/dev/null
    wait $pid 2>/dev/null
    echo "log:"; tail -30 "$out/game.log"
    exit 1
}
