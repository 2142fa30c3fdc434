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

# Ten guesses the game can never have drawn, so the game is always lost, then Enter: the
# tests' own list, which a test proves never drawn.
never_drawn=$(dirname -- "${BASH_SOURCE[0]}")/../tests/never_drawn.txt
{ cat -- "$never_drawn" && echo; } >"$work/ten"
awk 'BEGIN { for (i = 0; i < 1000000; i++) print "1123" }' >"$work/million"
line_bytes=$((256 * 1024 * 1024))

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
least() { sort -n | head -n 1; }

# Each run must end as the program ends on that input; one that ends otherwise (could not
# start, crashed, was killed) gives no figure, though time and the shell report one anyway.
# The game ends with status 1 where its input ends at a prompt.
game_lost=0
game_input_ended=1
baseline=0

# Peak resident memory in KiB of the command after STATUS, from GNU time's last line, which
# says 0 for a run ended by a signal, after a line that tells so.
peak_of_run() {
    local expected=$1
    shift
    { /usr/bin/time -f 'status %x peak %M' "$@" 2>&1 >/dev/null || true; } | awk -v want="$expected" '
        /terminated by signal/ { killed = 1 }
        $1 == "status" { status = $2; kib = $4 }
        END { if (!killed && status == want) print kib }'
}

# The least peak of PROGRAM reading FILE, which it ends with STATUS.
peak_kib() {
    for _ in $(seq "$memory_runs"); do
        peak_of_run "$3" "$1" <"$2"
    done | least
}

peak_kib_long_line() {
    for _ in $(seq "$memory_runs"); do
        { head -c "$line_bytes" /dev/zero | tr '\0' 7 | peak_of_run "$game_input_ended" "$1"; } || true
    done | least
}

# Instructions of PROGRAM reading FILE, which it ends with STATUS; valgrind ends as its
# program does.
instructions() {
    local report status=0
    report=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <"$2" 2>&1 >/dev/null) ||
        status=$?
    if [ "$status" -eq "$3" ]; then
        awk '/refs:/ { gsub(",", "", $NF); print $NF }' <<<"$report"
    fi
}

# Wall time in milliseconds of one run of PROGRAM reading FILE, which it ends with STATUS.
millis() {
    local start status=0
    start=$(date +%s%N)
    "$1" <"$2" >/dev/null 2>&1 || status=$?
    if [ "$status" -eq "$3" ]; then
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
game_i=$(instructions "$game" "$work/ten" "$game_lost")
base_i=$(instructions "$minimal" "$work/ten" "$baseline")
row "instructions, ten-guess game (baseline: minimal)" "$game_i" "$base_i" "" \
    "$(ratio "$game_i" "$base_i")" "<=" 1.05
game_peak=$(peak_kib "$game" "$work/ten" "$game_lost")
base_peak=$(peak_kib "$minimal" "$work/ten" "$baseline")
row "peak memory, ten-guess game (baseline: minimal)" "$game_peak" "$base_peak" KiB \
    "$(ratio "$game_peak" "$base_peak")" "<=" 1.05
# The two take turns, so that a machine slowing down or speeding up weighs on both alike;
# the ratio is the median of each pair's.
for _ in $(seq "$runs"); do
    g=$(millis "$game" "$work/million" "$game_input_ended")
    l=$(millis "$loop" "$work/million" "$baseline")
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
