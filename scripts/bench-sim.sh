# Sourced by the benchmark scripts, with $bin (the programs) and $work (a scratch folder) set.

# Starts qlx-sim (ignoring its standard input, its log held still) with the given options;
# sets $sim and $pty.
start_sim() {
  local out="$work/sim.out"
  : >"$out"
  "$bin/qlx-sim" --ignore-stdin --hold-time "$@" >"$out" 2>&1 &
  sim=$!
  for _ in $(seq 200); do
    [[ -s "$out" ]] && break
    sleep 0.05
  done
  pty="$(head -n 1 "$out")"
  [[ -n "$pty" ]] || { echo "qlx-sim did not start: $(cat "$out")" >&2; exit 1; }
}

stop_sim() {
  kill "$sim"
  wait "$sim" 2>/dev/null || true
  sim=""
}
