#!/bin/sh
# The generated data set is the same, byte for byte, on every run; given a
# second tool (another build of it, by another compiler), its run is the
# second one, so both builds are held to the same bytes.
# usage: data_set_repeatable.sh TAVU_TOOL WORKDIR [OTHER_TAVU_TOOL]
set -eu
tool=$1 work=$2 other=${3:-$1}
rm -rf "$work"
"$tool" data "$work/a" >/dev/null
"$other" data "$work/b" >/dev/null
if ! diff -r "$work/a" "$work/b" >/dev/null; then
    echo "two runs of tavu-tool data differ ($tool, then $other):" >&2
    diff -rq "$work/a" "$work/b" >&2 || true
    exit 1
fi
rm -rf "$work"
