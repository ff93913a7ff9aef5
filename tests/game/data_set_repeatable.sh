#!/bin/sh
# The generated data set is the same, byte for byte, on every run.
# usage: data_set_repeatable.sh TAVU_TOOL WORKDIR
set -eu
tool=$1 work=$2
rm -rf "$work"
"$tool" data "$work/a" >/dev/null
"$tool" data "$work/b" >/dev/null
if ! diff -r "$work/a" "$work/b" >/dev/null; then
    echo "two runs of tavu-tool data differ:" >&2
    diff -rq "$work/a" "$work/b" >&2 || true
    exit 1
fi
rm -rf "$work"
