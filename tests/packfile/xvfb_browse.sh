#!/bin/sh
# The browse dialog and the patcher's dialog in real windows on a virtual X
# server: a screenshot of each must show it (the grey cells of the browse
# list's rows; the patcher's dialog face).  Exit 77 (skipped) where Xvfb
# or ImageMagick is missing.
#   xvfb_browse.sh TAVU_TOOL TAVUPATCH OUTPUT_FOLDER
. "$(dirname "$0")/../support/screen.sh"
on_virtual_screen "$0" "$@"
tool=$1
patch=$2
out=$3
rm -rf "$out" && mkdir -p "$out/run" "$out/in/Spr/Player" || exit 1
printf 'hero' > "$out/in/Spr/Player/Brask.spr"
printf 'params' > "$out/in/Param1.txt"
"$tool" pack create "$out/b.pk2" >/dev/null && "$tool" pack add "$out/b.pk2" "$out/in/Spr" Spr >/dev/null &&
    "$tool" pack add "$out/b.pk2" "$out/in/Param1.txt" >/dev/null || { echo "test pack not made"; exit 1; }
printf 'Software\\Nalvex\\Tavu\\InstallPath=%s\n' "$out/nowhere" > "$out/registry"
export XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=sdl TAVU_MSGBOX=ok TAVU_REGISTRY="$out/registry"

# Pixels of exactly one colour.
exact() { colours "$1" | count_colour "$2" "$3" "$4" 0; }
browse_shown() { grey=$(exact "$1" 136 136 136); [ "$grey" -ge 8000 ]; }
patcher_shown() { face=$(exact "$1" 236 233 216); [ "$face" -ge 40000 ]; }

"$tool" browse "$out/b.pk2" > "$out/browse.log" 2>&1 &
pid=$!
shoot_until $pid "$out/browse.png" browse_shown
ok=$?
kill $pid 2>/dev/null; wait $pid 2>/dev/null
[ $ok -eq 0 ] || { echo "browse dialog: $grey pixels of the row grey"; cat "$out/browse.log"; exit 1; }

"$patch" > "$out/patch.log" 2>&1 &
pid=$!
shoot_until $pid "$out/patch.png" patcher_shown
ok=$?
[ $ok -eq 0 ] || { kill $pid 2>/dev/null; wait $pid 2>/dev/null; echo "patcher: $face pixels of the dialog face"; cat "$out/patch.log"; exit 1; }
# SIGTERM closes the waiting dialog as its cancel button would: 143.
kill -TERM $pid; wait $pid
rc=$?
[ $rc -eq 143 ] && grep -q '^TavuPatch: ended by signal 15$' "$out/patch.log" ||
    { echo "patcher: SIGTERM ended it with $rc"; cat "$out/patch.log"; exit 1; }
echo "screenshots show the browse dialog ($grey grey cell pixels) and the patcher ($face face pixels)"
exit 0
