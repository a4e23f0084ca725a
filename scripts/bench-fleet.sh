#!/usr/bin/env bash
# Measures qlxd watching 32 simulated chargers at 9600 baud, each polled every 5 s, publishing
# to a mosquitto of its own on loopback: qlxd's CPU over a minute after a warm-up, and how long
# after each poll's last reply byte its state reached a subscriber. Prints Markdown rows.
#   scripts/bench-fleet.sh BIN_DIR
# About 80 s. Needs mosquitto and mosquitto-clients (scripts/setup.sh test installs them).
set -euo pipefail
export LC_NUMERIC=C

bin="${1:?usage: bench-fleet.sh BIN_DIR}"
chargers=32
interval=5
warmup=15
measure=60
mosquitto=/usr/sbin/mosquitto
command -v mosquitto_sub >/dev/null && [[ -x $mosquitto ]] ||
  { echo "bench-fleet.sh needs mosquitto and mosquitto-clients" >&2; exit 2; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A broker of its own: a port the system has no listener on, tried until one takes.
for _ in $(seq 20); do
  port=$((20000 + RANDOM % 40000))
  printf 'listener %d 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" >"$work/mosquitto.conf"
  "$mosquitto" -c "$work/mosquitto.conf" >"$work/mosquitto.log" 2>&1 &
  broker=$!
  for _ in $(seq 50); do
    mosquitto_pub -p "$port" -t bench/ready -n 2>/dev/null && break 2
    kill -0 "$broker" 2>/dev/null || break
    sleep 0.1
  done
  kill "$broker" 2>/dev/null || true
done
pids+=("$broker")

# The chargers, each with the wall time it was started at: its trace counts from a moment
# after it, so a poll's end reckoned from there is never later than the true one.
printf '[broker]\nurl = mqtt://127.0.0.1:%d\nclient_id = qlxd-bench\n' "$port" >"$work/qlxd.conf"
for n in $(seq "$chargers"); do
  start=$EPOCHREALTIME
  "$bin/qlx-sim" --ignore-stdin --hold-time --trace "$work/trace$n" >"$work/sim$n.out" 2>&1 &
  pids+=($!)
  echo "c$n $start" >>"$work/starts"
done
for n in $(seq "$chargers"); do
  for _ in $(seq 200); do [[ -s "$work/sim$n.out" ]] && break; sleep 0.05; done
  printf '\n[charger c%d]\nport = %s\ninterval = %d\nlog = off\n' "$n" "$(head -n 1 "$work/sim$n.out")" \
    "$interval" >>"$work/qlxd.conf"
done

mosquitto_sub -p "$port" -t 'qlx/+/state' -F '%U %t' >"$work/arrivals" &
pids+=($!)
"$bin/qlxd" --config "$work/qlxd.conf" 2>"$work/qlxd.log" &
qlxd=$!
pids+=("$qlxd")

ticks() { awk '{ print $14 + $15 }' "/proc/$qlxd/stat"; }
sleep "$warmup"
from=$EPOCHREALTIME
ticks0="$(ticks)"
sleep "$measure"
ticks1="$(ticks)"
to=$EPOCHREALTIME
kill -TERM "$qlxd"
wait "$qlxd" || true

for n in $(seq "$chargers"); do
  # The readings replies (85 12 68 …): their end on the wall clock, one line each.
  awk -v name="c$n" '$2 == "TX" && $3 ~ /^851268/ { print name, $1, length($3) / 2 }' "$work/trace$n"
done >"$work/replies"

awk -v from="$from" -v to="$to" -v hz="$(getconf CLK_TCK)" -v t0="$ticks0" -v t1="$ticks1" \
    -v chargers="$chargers" -v interval="$interval" '
  FILENAME ~ /starts$/ { start[$1] = $2; next }
  FILENAME ~ /replies$/ { k = ++count[$1]; ends[$1, k] = start[$1] + $2 + $3 * 10 / 9600; next }
  {
    split($2, level, "/"); name = level[2]
    if ($1 < from || $1 > to) next
    best = ""
    for (k = 1; k <= count[name]; k++) if (ends[name, k] <= $1) best = ends[name, k]
    if (best == "") next
    late = $1 - best; lat[++states] = late
    if (late > worst) worst = late
    if (late <= 0.1) within++
  }
  END {
    n = states
    # mawk has no sort of its own; a few hundred values sort by insertion in no time.
    for (i = 2; i <= n; i++) {
      v = lat[i]
      for (j = i - 1; j >= 1 && lat[j] > v; j--) lat[j + 1] = lat[j]
      lat[j + 1] = v
    }
    printf "| qlxd, %d chargers at 9600 baud polled every %d s: CPU | %.2f %% of a core |\n", chargers, interval, 100 * (t1 - t0) / hz / (to - from)
    printf "| qlxd: state at the subscriber after its poll'\''s last reply byte (%d states over %d s) | median %.0f ms, worst %.0f ms, %d of %d within 100 ms |\n", n, to - from, 1000 * lat[int((n + 1) / 2)], 1000 * worst, within, n
  }' "$work/starts" "$work/replies" "$work/arrivals"
