#!/bin/sh
# The browse dialog and the patcher's dialog in real windows on a virtual X
# server: a screenshot of each must show it (the grey cells of the browse
# list's rows; the patcher's dialog face).  Exit 77 (skipped) where xvfb-run
# or ImageMagick is missing.
#   xvfb_browse.sh TAVU_TOOL TAVUPATCH OUTPUT_FOLDER
tool=$1
patch=$2
out=$3
for t in xvfb-run convert import; do
    command -v "$t" >/dev/null 2>&1 || { echo "skipped: $t is not installed"; exit 77; }
done
rm -rf "$out" && mkdir -p "$out/run" "$out/in/Spr/Player" || exit 1
printf 'hero' > "$out/in/Spr/Player/Brask.spr"
printf 'params' > "$out/in/Param1.txt"
"$tool" pack create "$out/b.pk2" >/dev/null && "$tool" pack add "$out/b.pk2" "$out/in/Spr" Spr >/dev/null &&
    "$tool" pack add "$out/b.pk2" "$out/in/Param1.txt" >/dev/null || { echo "test pack not made"; exit 1; }
printf 'Software\\Nalvex\\Tavu\\InstallPath=%s\n' "$out/nowhere" > "$out/registry"

XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_MSGBOX=ok TAVU_REGISTRY="$out/registry" \
xvfb-run -a -s "-screen 0 800x600x24" sh -c '
    tool=$1; patch=$2; out=$3
    "$tool" browse "$out/b.pk2" > "$out/browse.log" 2>&1 &
    pid=$!
    sleep 2
    import -window root "$out/browse.png"
    kill $pid; wait $pid 2>/dev/null
    "$patch" > "$out/patch.log" 2>&1 &
    pid=$!
    sleep 2
    import -window root "$out/patch.png"
    kill $pid; wait $pid 2>/dev/null
' sh "$tool" "$patch" "$out"

count() {  # FILE R G B -> pixels of that colour
    convert "$1" -format %c histogram:info:- | awk -v r="$2" -v g="$3" -v b="$4" '
        { n = $1; sub(":", "", n)
          if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
              split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
              if (c[1] == r && c[2] == g && c[3] == b) total += n } }
        END { print total + 0 }'
}
[ -f "$out/browse.png" ] && [ -f "$out/patch.png" ] || { echo "no screenshot was taken"; cat "$out"/*.log; exit 1; }
grey=$(count "$out/browse.png" 136 136 136)
[ "$grey" -ge 8000 ] || { echo "browse dialog: $grey pixels of the row grey"; cat "$out/browse.log"; exit 1; }
face=$(count "$out/patch.png" 236 233 216)
[ "$face" -ge 40000 ] || { echo "patcher: $face pixels of the dialog face"; cat "$out/patch.log"; exit 1; }
echo "screenshots show the browse dialog ($grey grey cell pixels) and the patcher ($face face pixels)"
exit 0
