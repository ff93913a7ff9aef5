#!/bin/sh
# Loading the pack library loads no window, sound or display library: none
# is among its dependencies (ldd), and pack commands load none while they
# run, a display named or not; only a window the library opens (the browse
# dialog on SDL) loads them, through the window backend beside it.  Nor is
# an image or font library among its dependencies: the library draws
# nothing itself (the backend draws the dialogs' text).
#   library_deps.sh TAVU_TOOL OUTPUT_FOLDER
tool=$1
out=$2
bin=$(dirname "$tool")
lib=$bin/libVekFileManager.so
module=$bin/libTavuSdlBackend.so
command -v ldd >/dev/null 2>&1 || { echo "skipped: no ldd"; exit 77; }
rm -rf "$out" && mkdir -p "$out/run" || exit 1

window='libSDL|libX11|libXext|libxcb|libwayland|libdecor|libxkbcommon|libpulse|libasound|libdbus|libdrm|libgbm|libGL|libEGL|libavcodec|libavformat|libswscale'
ldd "$lib" > "$out/library.ldd" 2>&1 || { echo "FAIL: ldd $lib"; cat "$out/library.ldd"; exit 1; }
if grep -E "$window" "$out/library.ldd"; then
    echo "FAIL: $lib loads the libraries above"
    exit 1
fi
images='libpng|libfreetype|libz\.so|libbrotli'
if grep -E "$images" "$out/library.ldd"; then
    echo "FAIL: $lib loads the image and font libraries above"
    exit 1
fi
# The patterns do name what a window needs and what drawing needs: the
# backend's own dependencies.
if [ -f "$module" ] && ! ldd "$module" | grep -qE "$window"; then
    echo "FAIL: the pattern finds none of the window libraries of $module"
    exit 1
fi
if [ -f "$module" ] && ! ldd "$module" | grep -qE "$images"; then
    echo "FAIL: the pattern finds none of the image and font libraries of $module"
    exit 1
fi

printf 'data' > "$out/a.txt"
"$tool" pack create "$out/small.pk2" >/dev/null && "$tool" pack add "$out/small.pk2" "$out/a.txt" >/dev/null ||
    { echo "FAIL: the test pack was not made"; exit 1; }

# What the dynamic loader opened while the tool ran (LD_DEBUG=files), on a
# display that does not exist: the backend's choice says SDL, no window opens.
opened() {
    name=$1 platform=$2
    shift 2
    rm -f "$out/ld-$name".*
    LD_DEBUG=files LD_DEBUG_OUTPUT="$out/ld-$name" TAVU_PLATFORM=$platform DISPLAY=:tavu-no-display WAYLAND_DISPLAY= \
        XDG_RUNTIME_DIR="$out/run" SDL_AUDIODRIVER=dummy "$tool" "$@" > "$out/$name.log" 2>&1
    cat "$out/ld-$name".* > "$out/$name.loaded" 2>/dev/null
    [ -s "$out/$name.loaded" ] || { echo "FAIL: the loader said nothing for $name"; exit 1; }
}
fail=0
for c in "list sdl pack list $out/small.pk2" "extract sdl pack extract $out/small.pk2 $out/x" \
         "browse-headless headless browse $out/small.pk2"; do
    # shellcheck disable=SC2086
    opened $c
    set -- $c
    if grep -E "file=[^ ]*($window|libTavuSdlBackend)" "$out/$1.loaded"; then
        echo "FAIL: tavu-tool ${c#* * } loaded the libraries above"
        fail=1
    fi
done
# A window on SDL does load them, from the backend beside the library.
if [ -f "$module" ]; then
    opened browse-sdl sdl browse "$out/small.pk2"
    grep -q "file=$module " "$out/browse-sdl.loaded" && grep -qE "file=[^ ]*libSDL" "$out/browse-sdl.loaded" || {
        echo "FAIL: the browse dialog on SDL loaded no window backend"
        cat "$out/browse-sdl.log"
        fail=1
    }
fi
[ $fail -eq 0 ] && echo "the pack library links no image or font library, and it and its commands load no window library; its dialog loads it"
exit $fail
