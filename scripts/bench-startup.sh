#!/usr/bin/env bash
# Measures how soon the window is on screen at start-up with 1, 8, 16 and 32 listed ports, in
# a real X server (Xvfb): from the launch of qlx to the first picture of "Looking for the
# charger…" (the port scan done, detection running), and on to "Connection OK". The ports are
# qlx-sim at 9600 baud that never answer the run-time request, and a charger on the last one.
# The window tells when each text reaches the screen (the logging category qlx.startup). Best
# of 3 launches each. Prints Markdown rows.
#   scripts/bench-startup.sh BIN_DIR      (run inside xvfb-run, or with DISPLAY set)
# About 30 s.
set -euo pipefail
export LC_NUMERIC=C

bin="${1:?usage: bench-startup.sh BIN_DIR}"
[[ -n "${DISPLAY:-}" ]] || { echo "bench-startup.sh needs an X server: run it in xvfb-run -a" >&2; exit 2; }
counts=(1 8 16 32)
most=32

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Silent ports first, the charger last: $devices[0..most-2] silent, $charger answering.
devices=()
for n in $(seq "$most"); do
  out="$work/sim$n.out"
  if ((n < most)); then
    "$bin/qlx-sim" --ignore-stdin --hold-time --no-answer 57 >"$out" 2>&1 &
  else
    "$bin/qlx-sim" --ignore-stdin --hold-time >"$out" 2>&1 &
  fi
  pids+=($!)
done
for n in $(seq "$most"); do
  out="$work/sim$n.out"
  for _ in $(seq 200); do
    [[ -s "$out" ]] && break
    sleep 0.05
  done
  [[ -s "$out" ]] || { echo "qlx-sim did not start: $(cat "$out")" >&2; exit 1; }
  devices+=("$(head -n 1 "$out")")
done
charger="${devices[$((most - 1))]}"

# One launch on the map: "seconds_to_looking seconds_to_connected".
launch() {
  local map="$1" fifo="$work/report" started looking="" connected="" line
  rm -f "$fifo"
  mkfifo "$fifo"
  started=$EPOCHREALTIME
  # A folder of its own for the remembered settings and the archive.
  XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" QT_QPA_PLATFORM=xcb \
    QT_LOGGING_RULES="qlx.startup.info=true" "$bin/qlx" --port-map "$map" >/dev/null 2>"$fifo" &
  local qlx=$!
  while IFS= read -r line; do
    case "$line" in
      *"on screen: Looking for the charger"*) looking=$EPOCHREALTIME ;;
      *"on screen: Connection OK"*) connected=$EPOCHREALTIME; break ;;
    esac
  done <"$fifo"
  kill "$qlx" 2>/dev/null || true
  wait "$qlx" 2>/dev/null || true
  [[ -n "$looking" && -n "$connected" ]] || { echo "qlx did not show the detection and the connection" >&2; exit 1; }
  awk -v a="$started" -v l="$looking" -v c="$connected" 'BEGIN { printf "%.3f %.3f\n", l - a, c - a }'
}

for count in "${counts[@]}"; do
  map=""
  for ((n = 1; n < count; n++)); do map+="${map:+,}Com$n=${devices[$((n - 1))]}"; done
  map+="${map:+,}Com$count=$charger"
  best_looking="" best_connected=""
  for _ in 1 2 3; do
    read -r looking connected < <(launch "$map")
    if [[ -z "$best_looking" ]] || awk -v a="$looking" -v b="$best_looking" 'BEGIN { exit !(a < b) }'; then
      best_looking="$looking"
    fi
    if [[ -z "$best_connected" ]] || awk -v a="$connected" -v b="$best_connected" 'BEGIN { exit !(a < b) }'; then
      best_connected="$connected"
    fi
  done
  echo "$count $best_looking $best_connected"
done | awk '
  NR == 1 { first = $2 }
  { printf "| %d | %.2f s | %+.2f s | %.2f s |\n", $1, $2, $2 - first, $3 }'
