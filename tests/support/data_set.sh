# The shared data set of the build tree, for the end-to-end scripts (sourced).
#
# use_data_set TAVU_TOOL DEST: DEST becomes a program folder of its own on
# the data set CTest made for this build tree (TAVU_TEST_DATA): the two packs
# are linked to the shared, read-only ones, every other file is copied, so a
# run may write its progress, ranking and script outputs in DEST.  A script
# that changes a pack copies it first (own_pack).  Run by hand, without
# TAVU_TEST_DATA, the script makes a data set of its own in DEST.
use_data_set() {
    _tool=$1
    _dest=$2
    rm -rf "$_dest"
    if [ -z "${TAVU_TEST_DATA:-}" ]; then
        "$_tool" data "$_dest" > "$_dest.log" 2>&1 || { echo "data set not made:"; cat "$_dest.log"; exit 1; }
        return 0
    fi
    [ -f "$TAVU_TEST_DATA/res/Tavu.pk2" ] || { echo "no shared data set in $TAVU_TEST_DATA (test data.set)"; exit 1; }
    mkdir -p "$_dest" || exit 1
    (cd "$TAVU_TEST_DATA" && find . -type d) | while read -r d; do mkdir -p "$_dest/$d"; done
    (cd "$TAVU_TEST_DATA" && find . -type f ! -name .made-by) | while read -r f; do
        case $f in
        ./res/*.pk2) ln -s "$TAVU_TEST_DATA/$f" "$_dest/$f" ;;
        *) cp "$TAVU_TEST_DATA/$f" "$_dest/$f" ;;
        esac
    done
    chmod -R u+w "$_dest"
}

# own_pack DEST NAME: DEST/res/NAME becomes a writable copy of its own.
own_pack() {
    if [ -L "$1/res/$2" ]; then
        cp "$(readlink "$1/res/$2")" "$1/res/$2.copy" && mv -f "$1/res/$2.copy" "$1/res/$2" && chmod u+w "$1/res/$2"
    fi
}
