#!/bin/sh
# The program's start and end as a user meets them, on the real program:
# usage and version (one folder at most), a missing data set (one line, one
# box, failure code; the folder "." too), a lock file that cannot be used, a
# missing pack library, a run told to stop in scenes (TAVU_STOP_IN) that
# stops in each until continued, a paced headless run that SIGTERM and
# SIGINT end at once.
#   startup_cli.sh TAVU TAVU_TOOL OUTPUT_FOLDER
tavu=$1
tool=$2
out=$3
rm -rf "$out" && mkdir -p "$out/run" || exit 1
export XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless
unset TAVU_INPUT TAVU_MAX_STEPS TAVU_MSGBOX TAVU_MSGBOX_LOG
fail() { echo "FAIL: $*"; exit 1; }

"$tavu" --help > "$out/help.txt" 2>&1 || fail "--help exit $?"
grep -q '^Usage: Tavu \[PROGRAM_FOLDER\]' "$out/help.txt" || fail "--help: $(cat "$out/help.txt")"
"$tavu" --version > "$out/version.txt" 2>&1 || fail "--version exit $?"
grep -q '^Tavu [0-9]' "$out/version.txt" || fail "--version: $(cat "$out/version.txt")"
"$tavu" --bogus > /dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option must be a usage error"
"$tavu" a b > "$out/two.txt" 2>&1
[ $? -eq 2 ] || fail "two folders must be a usage error"
grep -q '^Tavu: b: the program takes one folder' "$out/two.txt" || fail "two folders: $(cat "$out/two.txt")"
! grep -q 'starting with -' "$out/two.txt" || fail "two folders: $(cat "$out/two.txt")"

# The folder "." in the messages of a pack that cannot be opened: each
# sentence ends once.
mkdir -p "$out/dot/res" && echo "not a pack" > "$out/dot/res/Tavu.pk2" && echo "not a pack" > "$out/dot/res/music.pk2"
(cd "$out/dot" && TAVU_MSGBOX_LOG="$out/dot.boxes" "$tavu" . > "$out/dot.log" 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "a pack of text in .: exit $rc"
grep -q 'in the program folder \., res/Tavu.pk2 cannot be opened' "$out/dot.log" || fail "dot: $(cat "$out/dot.log")"
! grep -q '\.\.' "$out/dot.log" "$out/dot.boxes" || fail "dot: $(cat "$out/dot.log" "$out/dot.boxes")"

# No data: one line naming the folder and the command, one box, exit 1.
mkdir -p "$out/empty"
for folder in "$out/missing" "$out/empty"; do
    rm -f "$out/boxes.log"
    TAVU_MSGBOX_LOG="$out/boxes.log" "$tavu" "$folder" > "$out/nodata.log" 2>&1
    rc=$?
    [ $rc -eq 1 ] || fail "no data in $folder: exit $rc"
    [ "$(grep -c '^Tavu: .*make the data set with: .*tavu-tool data '"$folder"'$' "$out/nodata.log")" -eq 1 ] ||
        fail "no data in $folder: $(cat "$out/nodata.log")"
    [ "$(grep -c '^\[answer' "$out/boxes.log")" -eq 1 ] || fail "no data: boxes $(cat "$out/boxes.log")"
    grep -q "tavu-tool data $folder" "$out/boxes.log" || fail "the box does not name the command"
done
# Headless for want of a display, not by a setting: said once.
env -u TAVU_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$tavu" "$out/missing" > "$out/nodisplay.log" 2>&1
[ "$(grep -c '^Tavu: no display .*running headless$' "$out/nodisplay.log")" -eq 1 ] ||
    fail "no display: $(cat "$out/nodisplay.log")"
TAVU_PLATFORM=headless "$tavu" "$out/missing" > "$out/nodisplay.log" 2>&1
! grep -q '^Tavu: no display' "$out/nodisplay.log" || fail "headless by setting is no news"

. "$(dirname "$0")/../support/data_set.sh"
use_data_set "$tool" "$out/data"

# The SDL backend asked for where there is no display: SDL would draw off
# screen, in a window nobody sees that waits for ever.  The start fails
# instead, saying so (timeout only bounds a fault: the run ends at once).
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TAVU_PLATFORM=sdl TAVU_MSGBOX=ok \
    timeout "${TAVU_TEST_DEADLINE:-180}" "$tavu" "$out/data" > "$out/sdl-nodisplay.log" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "SDL without a display: exit $rc"
grep -q '^Tavu: the main window cannot be made; TAVU_PLATFORM=headless runs the game without one$' \
    "$out/sdl-nodisplay.log" || fail "SDL without a display: $(cat "$out/sdl-nodisplay.log")"
# A display named that cannot be reached: the messages name it and the way
# to run without one.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u TAVU_PLATFORM DISPLAY=:4093 TAVU_MSGBOX=ok \
    timeout "${TAVU_TEST_DEADLINE:-180}" "$tavu" "$out/data" > "$out/sdl-unreachable.log" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "an unreachable display: exit $rc"
grep -q '^no display to show a window on: SDL cannot reach DISPLAY=:4093 .*TAVU_PLATFORM=headless' \
    "$out/sdl-unreachable.log" && grep -q '^Tavu: the main window cannot be made on DISPLAY=:4093; TAVU_PLATFORM=headless' \
    "$out/sdl-unreachable.log" || fail "an unreachable display: $(cat "$out/sdl-unreachable.log")"

# A lock file that cannot be opened is no second instance.
mkdir -p "$out/badrun/tavu-Tavu.lock"
XDG_RUNTIME_DIR="$out/badrun" "$tavu" "$out/data" > "$out/lock.log" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "unusable lock: exit $rc"
grep -q 'single-instance lock .*tavu-Tavu.lock' "$out/lock.log" || fail "unusable lock: $(cat "$out/lock.log")"

# No pack library beside the program: as for a missing data set, one line
# and one box naming the library and where it must lie, and exit 1 (the box
# answered as a player would, YES where it asks).
mkdir -p "$out/nolib"
cp "$tavu" "$out/nolib/Tavu" || exit 1
rm -f "$out/boxes.log"
TAVU_MSGBOX=yes TAVU_MSGBOX_LOG="$out/boxes.log" TAVU_MAX_STEPS=200 "$out/nolib/Tavu" "$out/data" > "$out/nolib.log" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "no pack library: exit $rc: $(cat "$out/nolib.log")"
[ "$(grep -c "^Tavu: cannot use the pack library $out/nolib/libVekFileManager.so: .*; libVekFileManager.so must lie beside the program, in $out/nolib\$" "$out/nolib.log")" -eq 1 ] ||
    fail "no pack library: $(cat "$out/nolib.log")"
[ "$(grep -c '^\[answer' "$out/boxes.log")" -eq 1 ] || fail "no pack library: boxes $(cat "$out/boxes.log")"
grep -q "libVekFileManager.so must lie beside the program" "$out/boxes.log" &&
    grep -q "^$out/nolib\$" "$out/boxes.log" || fail "the box does not say where the library lies: $(cat "$out/boxes.log")"
! grep -q '^Tavu: scene ' "$out/nolib.log" || fail "no pack library: a scene started"

# TAVU_STOP_IN: the run stops itself in each scene named, at its 25th step,
# says so, and goes on where it stopped once continued.
state() { awk '{ sub(/^.*\) /, ""); print $1 }' /proc/$1/stat 2>/dev/null; }
TAVU_VIRTUAL_CLOCK=40 TAVU_MAX_STEPS=150 TAVU_STOP_IN=CPLoad,CPMainPage "$tavu" "$out/data" > "$out/stop.log" 2>&1 &
pid=$!
for at in "CPLoad at step 25" "CPMainPage at step 77"; do
    end=$(($(date +%s) + ${TAVU_TEST_DEADLINE:-180}))
    until [ "$(state $pid)" = T ]; do
        [ "$(date +%s)" -lt $end ] && kill -0 $pid 2>/dev/null ||
            { kill -KILL $pid; fail "no stop in $at: $(cat "$out/stop.log")"; }
        sleep 0.05
    done
    [ "$(tail -n 1 "$out/stop.log")" = "Tavu: stopped in scene $at (TAVU_STOP_IN); SIGCONT goes on" ] ||
        { kill -KILL $pid; fail "stopped, but not in $at: $(cat "$out/stop.log")"; }
    kill -CONT $pid
done
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "TAVU_STOP_IN: exit $rc: $(cat "$out/stop.log")"
[ "$(grep -c '^Tavu: stopped in scene' "$out/stop.log")" -eq 2 ] || fail "TAVU_STOP_IN: $(cat "$out/stop.log")"

# A headless run with no script and no step limit is paced (no busy loop)
# and a signal ends it at once with 128 + the signal.  Paced, the main
# thread sleeps between frames: of 200 looks at it, many find it asleep; a
# spinning loop is found running every time.
for sig in TERM INT; do
    "$tavu" "$out/data" > "$out/run-$sig.log" 2>&1 &
    pid=$!
    end=$(($(date +%s) + 180))
    until grep -q '^Tavu: scene CPMainPage' "$out/run-$sig.log"; do
        [ "$(date +%s)" -lt $end ] && kill -0 $pid 2>/dev/null ||
            { kill -KILL $pid; fail "the title never came: $(cat "$out/run-$sig.log")"; }
        sleep 0.05
    done
    looks=0 asleep=0
    while [ $looks -lt 200 ]; do
        state=$(awk '{ sub(/^.*\) /, ""); print $1 }' /proc/$pid/task/$pid/stat 2>/dev/null)
        [ -n "$state" ] || fail "SIG$sig: the run ended by itself: $(cat "$out/run-$sig.log")"
        looks=$((looks + 1))
        [ "$state" = S ] && asleep=$((asleep + 1))
        sleep 0.01
    done
    kill -$sig $pid
    end=$(($(date +%s) + 60))
    while kill -0 $pid 2>/dev/null; do
        [ "$(date +%s)" -lt $end ] || { kill -KILL $pid; fail "SIG$sig did not end the run"; }
        sleep 0.05
    done
    wait $pid
    rc=$?
    case $sig in TERM) want=143 ;; INT) want=130 ;; esac
    [ $rc -eq $want ] || fail "SIG$sig: exit $rc: $(cat "$out/run-$sig.log")"
    grep -q '^Tavu: headless (no window' "$out/run-$sig.log" || fail "no start line"
    grep -q "^Tavu: ended by signal" "$out/run-$sig.log" || fail "SIG$sig: $(cat "$out/run-$sig.log")"
    [ $asleep -ge 50 ] || fail "SIG$sig run: the main thread was asleep in $asleep of $looks looks: busy loop"
done
echo "startup checks passed"
exit 0
