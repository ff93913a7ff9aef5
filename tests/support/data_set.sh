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
    link_data_set "$TAVU_TEST_DATA" "$_dest"
}

# link_data_set SOURCE DEST: the data set in SOURCE put into the folder DEST
# (made when missing; what else it holds stays): its packs as links, its
# other files as writable copies.
link_data_set() {
    mkdir -p "$2" || exit 1
    (cd "$1" && find . -type d) | while read -r d; do mkdir -p "$2/$d"; done
    (cd "$1" && find . -type f ! -name .made-by) | while read -r f; do
        case $f in
        ./res/*.pk2) ln -sf "$1/$f" "$2/$f" ;;
        *) cp -f "$1/$f" "$2/$f" && chmod u+w "$2/$f" ;;
        esac
    done
}

# own_pack DEST NAME: DEST/res/NAME becomes a writable copy of its own.
own_pack() {
    if [ -L "$1/res/$2" ]; then
        cp "$(readlink "$1/res/$2")" "$1/res/$2.copy" && mv -f "$1/res/$2.copy" "$1/res/$2" && chmod u+w "$1/res/$2"
    fi
}
