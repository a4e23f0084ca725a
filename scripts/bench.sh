#!/usr/bin/env bash
# Measures the tool at the speed of the wire and prints one table (Markdown), side by side:
#   - log downloads from qlx-sim paced at 9600 baud, a full ring (--wrap) and 500 records, over
#     the wire-time bound (bytes both ways / 960 a second): normal exchanges through qlxctl log,
#     fast exchanges through ChargerLink in bench/qlx_bench_exchange, both over a real pty;
#   - qlxctl's CPU per second of download, with normal and with fast exchanges, and its peak
#     memory;
#   - the window's CPU during a download of 500 records, normal and fast, off screen and in a
#     real X server (Xvfb);
#   - the chart of a full ring drawn on the image surface (bench/qlx_bench_chart);
#   - opening the full ring's file with qlxctl open (the whole process);
#   - start-up to a connected model (qlxctl identify) with 8 listed ports and the charger on
#     the last, the ports asked at once and, as before, in turn (QLX_SEQUENTIAL_DETECTION=1);
#   - the window on screen at start-up with 1, 8, 16 and 32 listed ports, in Xvfb
#     (scripts/bench-startup.sh);
#   - a 500-record download through ser2net on loopback, raw and RFC 2217, normal and fast
#     (scripts/bench-network.sh);
#   - the log archive: a day's records fetched incrementally, an import of 100 saved logs,
#     90 days opened and charted from it (scripts/bench-archive.sh);
#   - qlxd with 32 simulated chargers polled every 5 s: its CPU, and how soon each state
#     reaches a subscriber after its poll (scripts/bench-fleet.sh).
#
#   scripts/bench.sh            Release build in build-bench/ (QLX_BENCH_BUILD_DIR overrides)
#   scripts/bench.sh --reuse    the binaries of build/ as they are
# About ten minutes, most of it the full ring with normal exchanges (about 145 s), the same
# with fast exchanges through qlxctl and the fleet service's minute.
set -euo pipefail
# Decimal points in every number the script reads and prints.
export LC_NUMERIC=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${1:-}" == --reuse ]]; then
  build="$here/build"
else
  build="${QLX_BENCH_BUILD_DIR:-$here/build-bench}"
  (cd "$here" && cmake --preset bench -B "$build" >/dev/null)
  cmake --build "$build" --parallel 8 --target qlxctl qlx-sim qlx_bench_exchange qlx_bench_chart \
    qlx_bench_window qlxd qlx \
    >/dev/null
fi
bin="$build/bin"
[[ -x /usr/bin/time ]] || { echo "bench.sh needs /usr/bin/time (Debian package 'time')" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "bench.sh needs xvfb-run (Debian package 'xvfb')" >&2; exit 2; }

work="$(mktemp -d)"
sim=""
sims=()
cleanup() {
  [[ -n "$sim" ]] && kill "$sim" 2>/dev/null
  for s in "${sims[@]}"; do kill "$s" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_sim OPTIONS... and stop_sim.
source "$here/scripts/bench-sim.sh"

# "bytes exchanges" of the last trace: every byte both ways, one reply a line "TX".
trace_totals() {
  awk '{ bytes += length($3) / 2; if ($2 == "TX") n++ } END { print bytes, n }' "$work/trace"
}

# qlxctl log --direct straight on the port, with the exchanges of $qlxctl_exchanges (normal when
# empty, or --fast); "wall cpu maxrss_kB bytes exchanges". Each download starts from an empty
# archive of its own, so it reads the whole log.
qlxctl_exchanges=""
qlxctl_log() {
  start_sim --trace "$work/trace" "$@"
  local csv="$work/log-$RANDOM.csv"
  local home="$work/home-$RANDOM"
  # /usr/bin/time gives the peak memory; the shell's own timing, to the millisecond, the wall
  # and CPU time (the few of /usr/bin/time itself included).
  local TIMEFORMAT='%3R %3U %3S'
  { time XDG_DATA_HOME="$home" /usr/bin/time -o "$work/time" -f "%M" \
    "$bin/qlxctl" --port-map "Com3=$pty" --port Com3 $qlxctl_exchanges log --direct --csv "$csv" \
    >/dev/null 2>&1; } 2>"$work/times"
  stop_sim
  [[ "$*" == *--wrap* ]] && mv "$csv" "$work/ring.csv"
  read -r wall user sys <"$work/times"
  read -r rss <"$work/time"
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $rss $(trace_totals)"
}

# Fast exchanges: one benchmark, "seconds x_wire".
fast_download() {
  local filter="$1"
  "$build/bench/qlx_bench_exchange" --benchmark_filter="$filter" --benchmark_format=csv \
    2>/dev/null | awk -F, '
      /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
      col["real_time"] { print $col["real_time"], $col["x_wire"] }'
}

# Seven simulators that never answer the run-time request, then a charger, at 9600 baud, as
# Com1 to Com8; sets $startup_map.
start_startup_sims() {
  startup_map=""
  local n out
  for n in 1 2 3 4 5 6 7 8; do
    out="$work/startup$n.out"
    if ((n < 8)); then
      "$bin/qlx-sim" --ignore-stdin --hold-time --no-answer 57 >"$out" 2>&1 &
    else
      "$bin/qlx-sim" --ignore-stdin --hold-time --trace "$work/startup-trace" >"$out" 2>&1 &
    fi
    sims+=($!)
  done
  for n in 1 2 3 4 5 6 7 8; do
    out="$work/startup$n.out"
    for _ in $(seq 200); do
      [[ -s "$out" ]] && break
      sleep 0.05
    done
    [[ -s "$out" ]] || { echo "qlx-sim did not start: $(cat "$out")" >&2; exit 1; }
    startup_map+="${startup_map:+,}Com$n=$(head -n 1 "$out")"
  done
}

# Best of 3 wall seconds of qlxctl identify on $startup_map; the arguments go before identify.
startup_best() {
  local best="" started wall
  for _ in 1 2 3; do
    started=$EPOCHREALTIME
    "$bin/qlxctl" --port-map "$startup_map" "$@" identify >/dev/null 2>&1 ||
      { echo "qlxctl identify failed on the start-up simulators" >&2; exit 1; }
    wall="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')"
    if [[ -z "$best" ]] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$wall"; fi
  done
  echo "$best"
}

cpu_model="$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
echo "Measuring on $(nproc) cores ($cpu_model); this takes about ten minutes." >&2
read -r ring_wall ring_cpu ring_rss ring_bytes ring_n < <(qlxctl_log --wrap --records 100)
read -r small_wall small_cpu small_rss small_bytes small_n < <(qlxctl_log --records 500)
qlxctl_exchanges=--fast
read -r ring_fast_wall ring_fast_cpu _ _ _ < <(qlxctl_log --wrap --records 100)
read -r small_fast_wall small_fast_cpu _ _ _ < <(qlxctl_log --records 500)
qlxctl_exchanges=""
read -r ring_fast ring_fast_x < <(fast_download 'LogDownloadFromTheSimulator/records:100/wrap:1/fast:1')
read -r small_fast small_fast_x < <(fast_download 'LogDownloadFromTheSimulator/records:500/wrap:0/fast:1')

# The window itself downloading 500 records, off screen and in Xvfb, normal and fast exchanges:
# "wall cpu records".
window_download() {
  local platform="$1" exchanges="$2"
  if [[ "$platform" == offscreen ]]; then
    QT_QPA_PLATFORM=offscreen QLX_BIN_DIR="$bin" "$build/bench/qlx_bench_window" 500 "$exchanges" \
      2>/dev/null
  else
    QT_QPA_PLATFORM=xcb QLX_BIN_DIR="$bin" xvfb-run -a "$build/bench/qlx_bench_window" 500 \
      "$exchanges" 2>/dev/null
  fi
}
read -r wo_wall wo_cpu window_n < <(window_download offscreen normal)
read -r wof_wall wof_cpu _ < <(window_download offscreen fast)
read -r wx_wall wx_cpu _ < <(window_download xcb normal)
read -r wxf_wall wxf_cpu _ < <(window_download xcb fast)

chart_ms="$("$build/bench/qlx_bench_chart" --benchmark_filter=DrawChartFullRing \
  --benchmark_repetitions=5 --benchmark_format=csv \
  2>/dev/null | awk -F, '/_median"?,/ { print $3 }')"

# /usr/bin/time counts whole hundredths of a second; the shell's clock says more.
open_best=""
for _ in 1 2 3; do
  started=$EPOCHREALTIME
  /usr/bin/time -o "$work/time" -f "%M" "$bin/qlxctl" open "$work/ring.csv" >/dev/null
  wall="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')"
  if [[ -z "$open_best" ]] || awk -v a="$wall" -v b="$open_best" 'BEGIN { exit !(a < b) }'; then
    open_best="$wall"
    open_rss="$(cat "$work/time")"
  fi
done

start_startup_sims
startup_normal="$(startup_best)"
startup_fast="$(startup_best --fast)"
startup_normal_seq="$(QLX_SEQUENTIAL_DETECTION=1 startup_best)"
startup_fast_seq="$(QLX_SEQUENTIAL_DETECTION=1 startup_best --fast)"
# The connection's own wire time: the bytes both ways of the model and profile exchanges of one
# more identify, from the lines it adds to the charger's trace.
traced=$(wc -l <"$work/startup-trace")
"$bin/qlxctl" --port-map "$startup_map" identify >/dev/null 2>&1
startup_wire="$(tail -n +$((traced + 1)) "$work/startup-trace" | awk '
  $3 !~ /^850357/ && $3 !~ /^850667/ { bytes += length($3) / 2 } END { print bytes / 960 }')"
for s in "${sims[@]}"; do kill "$s" 2>/dev/null; done
sims=()

# The window on screen at start-up, by the number of listed ports (in Xvfb).
window_startup="$(xvfb-run -a "$here/scripts/bench-startup.sh" "$bin")"

awk -v cores="$(nproc)" -v model="$cpu_model" \
    -v rfw="$ring_fast_wall" -v rfc="$ring_fast_cpu" -v sfw="$small_fast_wall" -v sfc="$small_fast_cpu" \
    -v rw="$ring_wall" -v rc="$ring_cpu" -v rr="$ring_rss" -v rb="$ring_bytes" -v rn="$ring_n" \
    -v rf="$ring_fast" -v rfx="$ring_fast_x" \
    -v sw="$small_wall" -v sc="$small_cpu" -v sr="$small_rss" -v sb="$small_bytes" -v sn="$small_n" \
    -v sf="$small_fast" -v sfx="$small_fast_x" \
    -v chart="$chart_ms" -v open="$open_best" -v openrss="$open_rss" \
    -v wow="$wo_wall" -v woc="$wo_cpu" -v wofw="$wof_wall" -v wofc="$wof_cpu" -v wn="$window_n" \
    -v wxw="$wx_wall" -v wxc="$wx_cpu" -v wxfw="$wxf_wall" -v wxfc="$wxf_cpu" \
    -v sun="$startup_normal" -v suf="$startup_fast" -v sus="$startup_normal_seq" \
    -v sufs="$startup_fast_seq" -v suw="$startup_wire" 'BEGIN {
  printf "Machine: %d cores (%s). Downloads from qlx-sim at 9600 baud over a pty; wire bound = bytes both ways / 960 per second; floor = wire bound + 20 polls of 10 ms an exchange.\n\n", cores, model
  print "| download | exchanges | bytes | wire bound | normal (qlxctl log) | × wire | × floor | fast (ChargerLink) | × wire | qlxctl CPU, normal | qlxctl CPU, fast (--fast) | qlxctl max RSS |"
  print "|---|---|---|---|---|---|---|---|---|---|---|---|"
  row("full ring (--wrap)", rn, rb, rw, rf, rfx, rc, rr, rfc / rfw)
  row("500 records", sn, sb, sw, sf, sfx, sc, sr, sfc / sfw)
  print ""
  print "| measure | result |"
  print "|---|---|"
  printf "| chart of 4320 records, PaintChart on QtImageSurface (median of 5) | %.1f ms |\n", chart
  printf "| qlxctl open of the file of the full ring (whole process, best of 3) | %.0f ms, max RSS %.1f MB |\n", 1000 * open, openrss / 1024
  print ""
  print "| start-up to a connected model, 8 listed ports, the charger on the last (qlxctl identify, whole process, best of 3) | ports asked at once | in turn (before) | wire time of the connection |"
  print "|---|---|---|---|"
  printf "| normal exchanges | %.2f s | %.2f s | %.2f s |\n", sun, sus, suw
  printf "| fast exchanges (--fast) | %.2f s | %.2f s | %.2f s |\n", suf, sufs, suw
  print ""
  printf "| CPU of the window during a download of %d records (widgets, grid mirroring, painting) | normal exchanges | fast exchanges |\n", wn
  print "|---|---|---|"
  printf "| off screen (QT_QPA_PLATFORM=offscreen) | %.2f %% of a core | %.2f %% of a core |\n", 100 * woc / wow, 100 * wofc / wofw
  printf "| in a real X server (Xvfb, QT_QPA_PLATFORM=xcb) | %.2f %% of a core | %.2f %% of a core |\n", 100 * wxc / wxw, 100 * wxfc / wxfw
}
function row(name, n, bytes, wall, fast, fastx, cpu, rss, fastcpu,   wire) {
  wire = bytes / 960
  printf "| %s | %d | %d | %.2f s | %.2f s | %.3f | %.3f | %.2f s | %.3f | %.2f %% of a core | %.2f %% of a core | %.1f MB |\n",
    name, n, bytes, wire, wall, wall / wire, wall / (wire + 0.2 * n), fast, fastx, 100 * cpu / wall, 100 * fastcpu, rss / 1024
}'
echo
echo "| the window at start-up, listed ports (Xvfb; qlx-sim at 9600 baud, the charger on the last; best of 3) | launch to \"Looking for the charger…\" on screen | beside 1 port | launch to \"Connection OK\" on screen |"
echo "|---|---|---|---|"
echo "$window_startup"
echo
echo "| download through a serial device server | exchanges | bytes | wire bound | normal (qlxctl log --direct) | × wire | fast (--fast) | × wire |"
echo "|---|---|---|---|---|---|---|---|"
"$here/scripts/bench-network.sh" "$bin"
echo
echo "| log archive | result |"
echo "|---|---|"
"$here/scripts/bench-archive.sh" "$bin" "$build/bench" "$ring_wall" "$ring_fast"
echo
echo "| fleet service (qlxd, mosquitto on loopback, one minute after a warm-up) | result |"
echo "|---|---|"
"$here/scripts/bench-fleet.sh" "$bin"
