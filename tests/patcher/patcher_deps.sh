#!/bin/sh
# TavuPatch links no window, sound, display, image or font library (ldd),
# so that it starts at once and its signal handlers are in before a Ctrl-C
# can come; it loads none while it answers --help or --version, nor while it
# runs headless, a display named or not.  Only its dialog on SDL loads them,
# through the SDL backend's module beside it.
#   patcher_deps.sh TAVUPATCH OUTPUT_FOLDER
. "$(dirname "$0")/../support/loaded_libraries.sh"
patch=$1
out=$2
module=$(dirname "$patch")/libTavuSdlBackend.so
command -v ldd >/dev/null 2>&1 || { echo "skipped: no ldd"; exit 77; }
rm -rf "$out" && mkdir -p "$out/run" || exit 1

needs_none "$patch" "$window_libs" window
needs_none "$patch" "$image_libs" "image and font"

# No installation: the patcher refuses the update (exit 1) before it looks
# at the update folder, which it would read beside itself.
export TAVU_REGISTRY="$out/no-registry"
fail=0
for c in "help 0 sdl --help" "version 0 sdl --version" "headless 1 headless"; do
    set -- $c
    name=$1 want=$2 platform=$3
    shift 3
    opened "$name" "$platform" "$patch" "$@"
    if [ "$ran" != "$want" ]; then
        echo "FAIL: TavuPatch $* ($platform) ended with $ran, not $want"
        cat "$out/$name.log"
        fail=1
    fi
    if grep -E "file=[^ ]*($window_libs|$image_libs|libTavuSdlBackend)" "$out/$name.loaded"; then
        echo "FAIL: TavuPatch $* ($platform) loaded the libraries above"
        fail=1
    fi
done
# Its dialog on SDL does load them, from the module beside it; with no
# display there it runs as headless.
if [ -f "$module" ]; then
    opened dialog-sdl sdl "$patch"
    grep -q "file=$module " "$out/dialog-sdl.loaded" && grep -qE "file=[^ ]*libSDL" "$out/dialog-sdl.loaded" &&
        [ "$ran" = 1 ] && grep -q "^no display to show a window on" "$out/dialog-sdl.log" || {
        echo "FAIL: the patcher's dialog on SDL loaded no window backend, or did not go on headless ($ran)"
        cat "$out/dialog-sdl.log"
        fail=1
    }
fi
[ $fail -eq 0 ] && echo "TavuPatch links no window, image or font library and loads none but for its dialog on SDL"
exit $fail
