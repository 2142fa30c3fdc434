#!/usr/bin/env bash
# Measures the game against the minimal programs built beside it and prints a table.
# Usage: run.sh GAME MINIMAL MINIMAL_LOOP
set -euo pipefail

game=$1 minimal=$2 loop=$3
runs=7
# Peak memory wobbles by a page table or two from run to run: take the least of more runs.
memory_runs=11
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ten guesses the game can never have drawn, so the game is always lost, then Enter: a copy
# of kNeverDrawn in tests/transcript.h, where a test proves them never drawn.
printf '%s\n' 1062 1072 1082 1092 1302 1320 1342 1352 1362 1372 '' >"$work/ten"
awk 'BEGIN { for (i = 0; i < 1000000; i++) print "1123" }' >"$work/million"
line_bytes=$((256 * 1024 * 1024))

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
least() { sort -n | head -n 1; }

# A program that could not be started (status 126 or 127) was not measured: its run gives no
# figure, though time and the shell still report one of their own.
started() { [ "$1" -ne 126 ] && [ "$1" -ne 127 ]; }

# Peak resident memory in KiB of the command given, from GNU time's report on its last line.
peak_of_run() {
    { /usr/bin/time -f '%x %M' "$@" 2>&1 >/dev/null || true; } |
        tail -n 1 | { read -r status kib && started "$status" && echo "$kib" || true; }
}

# The least peak of PROGRAM reading FILE.
peak_kib() {
    for _ in $(seq "$memory_runs"); do
        peak_of_run "$1" <"$2"
    done | least
}

peak_kib_long_line() {
    for _ in $(seq "$memory_runs"); do
        # The game ends with status 1 when the input ends at its next prompt.
        { head -c "$line_bytes" /dev/zero | tr '\0' 7 | peak_of_run "$1"; } || true
    done | least
}

# Empty where valgrind is missing or fails: the figure then counts as not measured.
instructions() {
    { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <"$2" 2>&1 >/dev/null || true; } |
        awk '/refs:/ { gsub(",", "", $NF); print $NF }'
}

# Wall time in milliseconds of one run of PROGRAM reading FILE.
millis() {
    local start status=0
    start=$(date +%s%N)
    "$1" <"$2" >/dev/null 2>&1 || status=$?
    if started "$status"; then
        echo $((($(date +%s%N) - start) / 1000000))
    fi
}

# A figure that is not a count (a tool missing or failing, nothing printed) was not measured:
# its ratio is n/a, and a goal is never met by a ratio that is not a number.
is_count() { [[ $1 =~ ^[0-9]+$ && $1 =~ [1-9] ]]; }
ratio() {
    if is_count "$1" && is_count "$2"; then
        awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
    else
        echo n/a
    fi
}
verdict() {
    if [[ $1 =~ ^[0-9]+\.[0-9]+$ ]]; then
        awk -v r="$1" -v goal="$2" -v op="$3" \
            'BEGIN { ok = (op == "<=") ? r <= goal : r >= goal; print ok ? "met" : "MISSED" }'
    else
        echo MISSED
    fi
}
missed=0
row() { # name, game, baseline, unit, ratio, goal operator, goal
    local verdict
    verdict=$(verdict "$5" "$7" "$6")
    [ "$verdict" = met ] || missed=1
    printf '| %s | %s%s | %s%s | %s | %s %s | %s |\n' "$1" "$2" "${4:+ $4}" "$3" "${4:+ $4}" \
        "$5" "$6" "$7" "$verdict"
}

echo "Quorvane benchmark, $(date -u +%Y-%m-%d), $(nproc) cores;" \
    "times are medians of $runs runs, peak memory the least of $memory_runs"
echo
echo "| measure | game | baseline | ratio | goal | |"
echo "| --- | --- | --- | --- | --- | --- |"
game_i=$(instructions "$game" "$work/ten")
base_i=$(instructions "$minimal" "$work/ten")
row "instructions, ten-guess game (baseline: minimal)" "$game_i" "$base_i" "" \
    "$(ratio "$game_i" "$base_i")" "<=" 1.05
game_peak=$(peak_kib "$game" "$work/ten")
base_peak=$(peak_kib "$minimal" "$work/ten")
row "peak memory, ten-guess game (baseline: minimal)" "$game_peak" "$base_peak" KiB \
    "$(ratio "$game_peak" "$base_peak")" "<=" 1.05
# The two take turns, so that a machine slowing down or speeding up weighs on both alike;
# the ratio is the median of each pair's.
for _ in $(seq "$runs"); do
    g=$(millis "$game" "$work/million")
    l=$(millis "$loop" "$work/million")
    echo "$g $l $(ratio "$l" "$g")"
done >"$work/times"
game_ms=$(cut -d' ' -f1 "$work/times" | median)
loop_ms=$(cut -d' ' -f2 "$work/times" | median)
# One pair not measured leaves the whole figure unmeasured.
if grep -q n/a "$work/times"; then
    time_ratio=n/a
else
    time_ratio=$(cut -d' ' -f3 "$work/times" | median)
fi
row "time, 1,000,000 refused lines (baseline: minimal loop); ratio is throughput" \
    "$game_ms" "$loop_ms" ms "$time_ratio" ">=" 0.9
line_peak=$(peak_kib_long_line "$game")
row "peak memory, one 256 MiB line (baseline: the game's ten-guess game)" "$line_peak" \
    "$game_peak" KiB "$(ratio "$line_peak" "$game_peak")" "<=" 1.1
# A goal missed fails the run.
exit "$missed"
