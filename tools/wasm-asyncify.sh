#!/bin/sh
# Makes a linked WebAssembly program able to wait as the page's host asks: binaryen's asyncify
# instruments the one import the program waits in, fd_read, and only the functions the lists
# name (one name a line; '#' starts a comment), then the program is optimised for size and
# stripped of its names. wasm-opt only warns of a listed name that matches no function, so
# anything it says fails the build here: a list that names what is gone is out of date. A
# name marked '? ' is one that only some releases of the libraries have, and may be missing.
# asyncify-asserts makes a wait that unwinds through a function left out trap at once.
#
# Usage: tools/wasm-asyncify.sh NODE WASM_OPT PROGRAM OUTPUT.wasm LIST...
# WASM_OPT is binaryen's wasm-opt script from npm, which NODE runs.
set -eu
[ $# -ge 5 ] || {
    echo "usage: $0 NODE WASM_OPT PROGRAM OUTPUT.wasm LIST..." >&2
    exit 2
}
node=$1 wasm_opt=$2 program=$3 output=$4
shift 4
names=$output.onlylist
may_miss=$output.may-miss
cat -- "$@" | sed -e '/^#/d' -e '/^[[:space:]]*$/d' -e 's/^? //' >"$names"
cat -- "$@" | sed -n "s/^? \(.*\)$/warning: Asyncify onlylist contained a non-existing function name: '\1'/p" \
    >"$may_miss"
said=$("$node" "$wasm_opt" "$program" --asyncify \
    --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read \
    --pass-arg=asyncify-onlylist@@"$names" --pass-arg=asyncify-asserts \
    -Oz --strip-debug --strip-target-features -o "$output.part" 2>&1) || {
    printf '%s\n' "$said" >&2
    exit 1
}
# grep finding no line left is no error.
said=$(printf '%s\n' "$said" | grep -vxF -f "$may_miss" || [ $? -eq 1 ])
if [ -n "$said" ]; then
    printf '%s\n' "$said" >&2
    echo "$0: wasm-opt warned about $program's asyncify only-lists: $*" >&2
    exit 1
fi
mv -f -- "$output.part" "$output"
