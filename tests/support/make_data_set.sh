#!/bin/sh
# Makes the data set the end-to-end tests of one build tree share:
#   make_data_set.sh TAVU_TOOL FOLDER
# It is made once and kept read-only; a later run makes it again only when
# the tool or the pack library it writes through has changed since.
set -u
tool=$1
dest=$2
lib=$(dirname "$tool")/libVekFileManager.so
stamp() { for f in "$tool" "$lib"; do stat -c '%n %s %Y' "$f" 2>/dev/null || echo "$f missing"; done; }
if [ -f "$dest/.made-by" ] && [ "$(stamp)" = "$(cat "$dest/.made-by")" ]; then
    echo "data set in $dest is up to date"
    exit 0
fi
chmod -R u+w "$dest" 2>/dev/null
rm -rf "$dest" "$dest.new" || exit 1
"$tool" data "$dest.new" > "$dest.new.log" 2>&1 || { echo "data set not made:"; cat "$dest.new.log"; exit 1; }
stamp > "$dest.new/.made-by"
# Read-only: a test that changes data works on its own copy.
chmod -R a-w "$dest.new" && mv "$dest.new" "$dest" || exit 1
rm -f "$dest.new.log"
echo "data set made in $dest"
