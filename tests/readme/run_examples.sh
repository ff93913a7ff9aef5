#!/bin/sh
# Runs the README's shell examples as a user would type them, in order, in
# one shell: every ```sh block except those marked "readme-test: skip" on the
# line before.  A block marked "readme-test: without-build" runs without the
# commands of its && chains that configure or build the tree (`cmake ...`):
# the tree is built already.  The folder it runs in stands for the repository root: its
# build/bin holds copies of the programs (they find the data set and the
# pack library beside themselves, so copies keep the real build/bin clean).
#   run_examples.sh README BIN_DIR OUTPUT_FOLDER
readme=$1
bin=$2
out=$3
rm -rf "$out" && mkdir -p "$out/root/build/bin" "$out/run" || exit 1
for f in Tavu tavu-tool tavu-tool-sdl libVekFileManager.so; do
    cp "$bin/$f" "$out/root/build/bin/" || { echo "FAIL: $bin/$f is not built"; exit 1; }
done
# The pack library's window backend, where SDL is built.
[ ! -f "$bin/libTavuSdlBackend.so" ] || cp "$bin/libTavuSdlBackend.so" "$out/root/build/bin/" || exit 1
# With the build tree's shared data set (made by this same tavu-tool in
# the test data.set), `tavu-tool data FOLDER` puts that set into FOLDER in
# place of generating it once more; every other command is the real tool's.
if [ -n "${TAVU_TEST_DATA:-}" ]; then
    [ -f "$TAVU_TEST_DATA/res/Tavu.pk2" ] || { echo "FAIL: no shared data set in $TAVU_TEST_DATA"; exit 1; }
    support=$(cd "$(dirname "$0")/../support" && pwd)
    mv "$out/root/build/bin/tavu-tool" "$out/root/build/bin/tavu-tool.real" || exit 1
    cat > "$out/root/build/bin/tavu-tool" <<SHIM
#!/bin/sh
case "\$#:\${1:-}:\${2:-}" in
2:data:-*) ;;
2:data:*) . "$support/data_set.sh"; link_data_set "$TAVU_TEST_DATA" "\$2"; exit 0 ;;
esac
exec "\$(dirname "\$0")/tavu-tool.real" "\$@"
SHIM
    chmod +x "$out/root/build/bin/tavu-tool"
fi
awk '
    /^```sh[ \t]*$/ { inblock = 1; n++; if (!skip) printf "echo \"== README example %d\" >&2\n", n; next }
    /^```/ && inblock { inblock = 0; skip = 0; nobuild = 0; next }
    inblock && nobuild {
        k = split($0, part, / && /); line = ""
        for (i = 1; i <= k; i++) if (part[i] !~ /^cmake /) line = line (line == "" ? "" : " && ") part[i]
        if (line != "") print line
        next
    }
    inblock { if (!skip) print; next }
    /^<!-- readme-test: skip/ { skip = 1; next }
    /^<!-- readme-test: without-build/ { nobuild = 1; next }
    /[^ \t]/ { skip = 0; nobuild = 0 }
' "$readme" > "$out/examples.sh"
[ -s "$out/examples.sh" ] || { echo "FAIL: no examples found in $readme"; exit 1; }
cd "$out/root" || exit 1
# No display and no step-less runs: the game ends by itself.  Every box
# would be a fault, so each is answered NO (which ends the program).
env XDG_RUNTIME_DIR="$out/run" TAVU_PLATFORM=headless TAVU_MAX_STEPS=100 TAVU_MSGBOX=no \
    TAVU_MSGBOX_LOG="$out/boxes.log" sh -e "$out/examples.sh" > "$out/examples.log" 2>&1
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: an example failed (exit $rc):"; tail -40 "$out/examples.log"; exit 1; }
[ ! -s "$out/boxes.log" ] || { echo "FAIL: boxes were shown:"; cat "$out/boxes.log"; exit 1; }
# The scripted run's example captures the loading scene and the title.
[ "$(ls "$out/root/caps" 2>/dev/null | grep -c '\.png$')" -eq 2 ] || { echo "FAIL: captures: $(ls "$out/root/caps")"; exit 1; }
echo "$(grep -c '^== README example' "$out/examples.log") examples run"
echo "README examples passed"
exit 0
