#!/usr/bin/env bash
# The log archive, measured; prints Markdown table rows for scripts/bench.sh:
#   - a day's 144 new records fetched incrementally by qlxctl log --direct from qlx-sim at
#     9600 baud, normal and fast exchanges, beside the full ring's times bench.sh measured;
#   - qlxctl archive import of 100 saved logs of 4320 records each, a day apart (each
#     overlapping the one before by 4176 records), into an empty archive;
#   - opening the archive and charting 90 days from it (bench/qlx_bench_chart).
#
#   scripts/bench-archive.sh BIN BENCH RING_NORMAL_S RING_FAST_S
set -euo pipefail
export LC_NUMERIC=C

bin="$1"
bench="$2"
ring_normal="$3"
ring_fast="$4"
work="$(mktemp -d)"
sim=""
cleanup() {
  [[ -n "$sim" ]] && kill "$sim" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# An archive of the measurement's own, never the user's.
export XDG_DATA_HOME="$work/data"

# start_sim OPTIONS... and stop_sim.
source "$(dirname "${BASH_SOURCE[0]}")/bench-sim.sh"

# One visit a day later: qlxctl log --direct with the given global options; its wall seconds.
visit() {
  start_sim --state "$work/charger.state" --run-minutes 1440
  local started=$EPOCHREALTIME
  "$bin/qlxctl" --port-map "Com3=$pty" --port Com3 "$@" log --direct \
    --csv "$work/visit-$RANDOM.csv" >/dev/null 2>"$work/visit.err" ||
    { echo "qlxctl log failed: $(cat "$work/visit.err")" >&2; exit 1; }
  awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }'
  stop_sim
  grep -q "only the new blocks were read" "$work/visit.err" ||
    { echo "the visit was not incremental: $(cat "$work/visit.err")" >&2; exit 1; }
}

# A charger whose ring has wrapped, downloaded whole once at once (no pacing) to prime the
# archive; then each visit finds 144 new records.
start_sim --state "$work/charger.state" --wrap --records 4000 --baud 0
"$bin/qlxctl" --port-map "Com3=$pty" --port Com3 --fast log --direct --csv "$work/prime.csv" \
  >/dev/null 2>&1
stop_sim
normal="$(visit)"
fast="$(visit --fast)"

# 100 saved logs a day apart, each the last 30 days of a charge that repeats daily.
start_epoch=$(date -d "2026-06-01 00:00" +%s)
files=()
for d in $(seq 0 99); do
  last=$((d * 144 + 4319))
  stamp="$(date -d "@$((start_epoch + last * 600))" "+%Y-%m-%d %H:%M")"
  awk -v first=$((d * 144)) -v last=$last -v stamp="$stamp" 'BEGIN {
    printf "FileType: QLX-Log\r\nTime: %s\r\nDesc: bench\r\nrecord,chr volt,curr,bat1 volt,bat2 volt\r\n", stamp
    for (k = first; k <= last; k++) {
      m = (k * 10) % 1440
      v = m < 360 ? 1220 + int(220 * m / 360) : (m < 720 ? 1440 : 1360)
      a = m < 360 ? 1000 : (m < 720 ? 1000 - (m - 360) * 2 : 50)
      printf "%d,%.2f,%.2f,%.2f,%.2f\r\n", k - first + 1, v / 100, (a + k % 7) / 100, (v - 5) / 100, (v - 7) / 100
    }
  }' >"$work/log$d.csv"
  files+=("$work/log$d.csv")
done
started=$EPOCHREALTIME
imported="$("$bin/qlxctl" archive import --charger bench "${files[@]}" 2>/dev/null)"
import_s="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')"

chart_ms="$("$bench/qlx_bench_chart" --benchmark_filter=NinetyDays \
  --benchmark_repetitions=5 --benchmark_format=csv \
  2>/dev/null | awk -F, '/_median"?,/ { print $3 }')"

awk -v n="$normal" -v f="$fast" -v rn="$ring_normal" -v rf="$ring_fast" -v i="$import_s" \
    -v records="$imported" -v chart="$chart_ms" 'BEGIN {
  printf "| a day'"'"'s 144 new records, incremental (qlxctl log --direct), normal exchanges | %.2f s, 1/%.0f of the full ring'"'"'s %.1f s (goal: under 1/15) |\n", n, rn / n, rn
  printf "| the same, fast exchanges (--fast) | %.2f s, 1/%.0f of the full ring'"'"'s %.1f s (goal: under 1/15) |\n", f, rf / f, rf
  printf "| qlxctl archive import of 100 saved logs of 4320 records, a day apart | %.2f s, %d records new (goal: under 5 s) |\n", i, records
  printf "| opening the archive and charting 90 days (12960 records) from it, median of 5 | %.1f ms (goal: under 200 ms) |\n", chart
}'
