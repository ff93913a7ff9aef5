#!/bin/sh
# Loading the pack library loads no window, sound or display library: none
# is among its dependencies (ldd), and pack commands load none while they
# run, a display named or not; only a window the library opens (the browse
# dialog on SDL) loads them, through the window backend beside it.  Nor is
# an image or font library among its dependencies: the library draws
# nothing itself (the backend draws the dialogs' text).
#   library_deps.sh TAVU_TOOL OUTPUT_FOLDER
. "$(dirname "$0")/../support/loaded_libraries.sh"
tool=$1
out=$2
bin=$(dirname "$tool")
lib=$bin/libVekFileManager.so
module=$bin/libTavuSdlBackend.so
command -v ldd >/dev/null 2>&1 || { echo "skipped: no ldd"; exit 77; }
rm -rf "$out" && mkdir -p "$out/run" || exit 1

needs_none "$lib" "$window_libs" window
needs_none "$lib" "$image_libs" "image and font"
# The patterns do name what a window needs and what drawing needs: the
# backend's own dependencies.
if [ -f "$module" ] && ! ldd "$module" | grep -qE "$window_libs"; then
    echo "FAIL: the pattern finds none of the window libraries of $module"
    exit 1
fi
if [ -f "$module" ] && ! ldd "$module" | grep -qE "$image_libs"; then
    echo "FAIL: the pattern finds none of the image and font libraries of $module"
    exit 1
fi

printf 'data' > "$out/a.txt"
"$tool" pack create "$out/small.pk2" >/dev/null && "$tool" pack add "$out/small.pk2" "$out/a.txt" >/dev/null ||
    { echo "FAIL: the test pack was not made"; exit 1; }

# What the dynamic loader opened while the tool ran, on a display that does
# not exist: the backend's choice says SDL, no window opens.
fail=0
for c in "list sdl pack list $out/small.pk2" "extract sdl pack extract $out/small.pk2 $out/x" \
         "browse-headless headless browse $out/small.pk2"; do
    set -- $c
    name=$1 platform=$2
    shift 2
    opened "$name" "$platform" "$tool" "$@"
    if grep -E "file=[^ ]*($window_libs|libTavuSdlBackend)" "$out/$name.loaded"; then
        echo "FAIL: tavu-tool ${c#* * } loaded the libraries above"
        fail=1
    fi
done
# A window on SDL does load them, from the backend beside the library.
if [ -f "$module" ]; then
    opened browse-sdl sdl "$tool" browse "$out/small.pk2"
    grep -q "file=$module " "$out/browse-sdl.loaded" && grep -qE "file=[^ ]*libSDL" "$out/browse-sdl.loaded" || {
        echo "FAIL: the browse dialog on SDL loaded no window backend"
        cat "$out/browse-sdl.log"
        fail=1
    }
fi
[ $fail -eq 0 ] && echo "the pack library links no image or font library, and it and its commands load no window library; its dialog loads it"
exit $fail
