# What a program links and loads, for the tests that hold a program or
# library to the libraries it needs (sourced).
#
#   $window_libs, $image_libs   patterns (grep -E) of the file names of the
#                               libraries a window, the sound or a display
#                               needs, and of those drawing needs
#   needs_none FILE PATTERN WHAT
#                               fails (exit 1) when ldd of FILE names a
#                               library of PATTERN, saying WHAT it loads
#   opened NAME PLATFORM PROGRAM ARG...
#                               runs the program on a display that does not
#                               exist (so PLATFORM sdl chooses SDL, and no
#                               window opens), its output in $out/NAME.log;
#                               what the dynamic loader opened meanwhile
#                               (LD_DEBUG=files) is in $out/NAME.loaded and
#                               its exit code in $ran
# $out is the test's own folder; $out/run must exist.

window_libs='libSDL|libX11|libXext|libxcb|libwayland|libdecor|libxkbcommon|libpulse|libasound|libdbus|libdrm|libgbm|libGL|libEGL|libavcodec|libavformat|libswscale'
image_libs='libpng|libfreetype|libz\.so|libbrotli'

needs_none() {
    ldd "$1" > "$out/ldd.txt" 2>&1 || { echo "FAIL: ldd $1"; cat "$out/ldd.txt"; exit 1; }
    if grep -E "$2" "$out/ldd.txt"; then
        echo "FAIL: $1 loads the $3 libraries above"
        exit 1
    fi
}

opened() {
    _name=$1 _platform=$2
    shift 2
    rm -f "$out/ld-$_name".*
    LD_DEBUG=files LD_DEBUG_OUTPUT="$out/ld-$_name" TAVU_PLATFORM=$_platform DISPLAY=:tavu-no-display \
        WAYLAND_DISPLAY= XDG_RUNTIME_DIR="$out/run" SDL_AUDIODRIVER=dummy "$@" > "$out/$_name.log" 2>&1
    ran=$?
    cat "$out/ld-$_name".* > "$out/$_name.loaded" 2>/dev/null
    [ -s "$out/$_name.loaded" ] || { echo "FAIL: the loader said nothing for $_name"; exit 1; }
}
