#!/bin/sh
# The generated data set is the same, byte for byte, on every run: a fresh
# run of the generator against the build tree's shared data set (or, run by
# hand without it, against a second fresh run).  Given a second tool
# (another build of it, by another compiler), the fresh run is that tool's,
# so both builds are held to the same bytes.
# usage: data_set_repeatable.sh TAVU_TOOL WORKDIR [OTHER_TAVU_TOOL]
set -eu
tool=$1 work=$2 other=${3:-$1}
rm -rf "$work"
first=${TAVU_TEST_DATA:-$work/a}
[ -n "${TAVU_TEST_DATA:-}" ] || "$tool" data "$first" >/dev/null
"$other" data "$work/b" >/dev/null
if ! diff -r -x .made-by "$first" "$work/b" >/dev/null; then
    echo "two runs of tavu-tool data differ ($tool, then $other):" >&2
    diff -rq -x .made-by "$first" "$work/b" >&2 || true
    exit 1
fi
rm -rf "$work"
