# Screenshots of a virtual X server, for the tests of real windows (sourced).
#
#   on_virtual_screen "$0" "$@"   first thing in a test: exits 77 (skipped)
#                                 where Xvfb or ImageMagick is missing, else
#                                 runs the test again on a virtual X server
#                                 of its own (800x600, no window manager)
#                                 and ends with its exit code
#   shoot FILE                    the whole screen into FILE (PNG)
#   shoot_until PID FILE CHECK... screenshots into FILE until the command
#                                 CHECK... succeeds (it reads FILE)
#   wait_for_line FILE TEXT PID   until the log FILE holds TEXT
#   wait_for_stop PID             until the program has stopped itself
#                                 (TAVU_STOP_IN); shoot_until continues it
#   colours FILE                  the histogram of FILE, one colour a line
#
# No step waits a fixed time: each waits for the thing itself, for at most
# TAVU_TEST_DEADLINE seconds (default 180).

on_virtual_screen() {
    [ -n "${TAVU_ON_VIRTUAL_SCREEN:-}" ] && return 0
    for t in Xvfb convert; do
        command -v "$t" >/dev/null 2>&1 || { echo "skipped: $t is not installed"; exit 77; }
    done
    command -v import >/dev/null 2>&1 || command -v xwd >/dev/null 2>&1 ||
        { echo "skipped: neither import nor xwd is installed"; exit 77; }
    # The server picks a display number no other server holds and says
    # which once it takes connections: tests side by side never share one.
    _xdir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-XXXXXX") || exit 1
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$_xdir/display" 2> "$_xdir/server.log" &
    _xpid=$!
    _end=$(_deadline)
    until [ -s "$_xdir/display" ]; do
        kill -0 $_xpid 2>/dev/null && [ "$(date +%s)" -lt "$_end" ] ||
            { echo "the virtual X server did not start:"; cat "$_xdir/server.log"; rm -rf "$_xdir"; exit 1; }
        sleep 0.05
    done
    _script=$1
    shift
    DISPLAY=:$(cat "$_xdir/display") TAVU_ON_VIRTUAL_SCREEN=1 sh "$_script" "$@"
    _rc=$?
    kill $_xpid 2>/dev/null
    wait $_xpid 2>/dev/null
    rm -rf "$_xdir"
    exit $_rc
}

_deadline() { echo $(($(date +%s) + ${TAVU_TEST_DEADLINE:-180})); }

shoot() {
    if command -v import >/dev/null 2>&1; then
        import -window root "$1" 2>/dev/null
    else
        xwd -root -silent > "$1.xwd" && convert "xwd:$1.xwd" "$1" && rm -f "$1.xwd"
    fi
}

# Once the program has drawn on the screen, it is stopped while a
# screenshot is taken and checked, so the shot holds one frame it had
# presented, and a slow shot cannot let it run past the moment the test
# waits for; between two shots it runs on.  Until then it is not stopped:
# a stop and continue in the middle of its connection to the X server can
# make that connection fail (and SDL then draws off screen), and a blank
# screen has no frame to hold anyway.  A program that has stopped itself
# (wait_for_stop) is held already: its first shot is checked.
shoot_until() {
    _pid=$1
    _file=$2
    shift 2
    _end=$(_deadline)
    _drawn=0
    [ "$(_state "$_pid")" = T ] && _drawn=1
    while kill -0 "$_pid" 2>/dev/null; do
        [ $_drawn -eq 0 ] || kill -STOP "$_pid" 2>/dev/null
        rm -f "$_file"
        shoot "$_file"
        if [ $_drawn -eq 0 ]; then
            # The first shot that is not blank was taken while the program
            # ran: the next one is taken stopped, and checked.
            [ -s "$_file" ] && [ "$(convert "$_file" -format %k info: 2>/dev/null)" != 1 ] && _drawn=1
        elif [ -s "$_file" ] && "$@" "$_file"; then
            kill -CONT "$_pid" 2>/dev/null
            return 0
        fi
        [ $_drawn -eq 0 ] || kill -CONT "$_pid" 2>/dev/null
        [ "$(date +%s)" -lt "$_end" ] || { echo "no screenshot passed within ${TAVU_TEST_DEADLINE:-180} s"; return 1; }
        sleep 0.05
    done
    echo "the program ended before a screenshot passed"
    return 1
}

wait_for_line() {
    _end=$(_deadline)
    until grep -q "$2" "$1" 2>/dev/null; do
        kill -0 "$3" 2>/dev/null || { echo "the program ended before \"$2\""; return 1; }
        [ "$(date +%s)" -lt "$_end" ] || { echo "no \"$2\" within ${TAVU_TEST_DEADLINE:-180} s"; return 1; }
        sleep 0.05
    done
}

# A program told to stop in a scene (TAVU_STOP_IN) stops itself there, its
# picture on the screen: a screenshot then cannot come too late, however
# busy the machine is.
wait_for_stop() {
    _end=$(_deadline)
    until [ "$(_state "$1")" = T ]; do
        kill -0 "$1" 2>/dev/null || { echo "the program ended before it stopped"; return 1; }
        [ "$(date +%s)" -lt "$_end" ] || { echo "the program did not stop within ${TAVU_TEST_DEADLINE:-180} s"; return 1; }
        sleep 0.05
    done
}

# The state letter of process PID (T: stopped), empty once it is gone.
_state() { awk '{ sub(/^.*\) /, ""); print $1 }' /proc/$1/stat 2>/dev/null; }

colours() { convert "$1" -format %c histogram:info:-; }

# Pixels of the histogram on stdin within TOLERANCE of (R, G, B) in every
# channel.
count_colour() {
    awk -v r="$1" -v g="$2" -v b="$3" -v t="$4" '
        function abs(v) { return v < 0 ? -v : v }
        {
            n = $1; sub(":", "", n)
            if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
                split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
                if (abs(c[1] - r) <= t && abs(c[2] - g) <= t && abs(c[3] - b) <= t) total += n
            }
        }
        END { print total + 0 }'
}

# The 640x480 window centred on the 800x600 screen: 80 black columns on
# each side.  Prints why not, and fails, otherwise.
is_centred() {
    for _x in 0 720; do
        _band=$(convert "$1" -crop 80x600+$_x+0 -format %c histogram:info:-)
        if [ "$(echo "$_band" | grep -c .)" -ne 1 ] || ! echo "$_band" | grep -q "(0,0,0)"; then
            echo "columns $_x..$((_x + 79)) are not all black: the window is not centred"
            return 1
        fi
    done
}
