#!/bin/sh
# The generated data set is the same, byte for byte, on every run: a fresh
# run of the generator against the build tree's shared data set (or, run by
# hand without it, against a second fresh run).
# usage: data_set_repeatable.sh TAVU_TOOL WORKDIR
set -eu
tool=$1 work=$2
rm -rf "$work"
first=${TAVU_TEST_DATA:-$work/a}
[ -n "${TAVU_TEST_DATA:-}" ] || "$tool" data "$first" >/dev/null
"$tool" data "$work/b" >/dev/null
if ! diff -r -x .made-by "$first" "$work/b" >/dev/null; then
    echo "two runs of tavu-tool data differ:" >&2
    diff -rq -x .made-by "$first" "$work/b" >&2 || true
    exit 1
fi
rm -rf "$work"
