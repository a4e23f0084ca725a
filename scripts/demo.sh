#!/usr/bin/env bash
# Runs the window beside the charger. The serial devices a charger may be attached to come
# first in the port map, and a simulated charger stands at Com32: a real charger answers the
# start-up detection first, and without one the window connects to the simulated charger.
# QLX_PORT_MAP, when set, is used as it is.
set -euo pipefail

build="$1"
bin="$build/bin"

if [[ -z "${QLX_PORT_MAP:-}" ]]; then
  map=""
  n=1
  for dev in /dev/ttyUSB* /dev/ttyACM* /dev/ttyS0 /dev/ttyS1; do
    [[ -e "$dev" && $n -le 31 ]] || continue
    map+="Com$n=$dev,"
    n=$((n + 1))
  done

  out="$(mktemp)"
  # The simulated charger keeps its profiles and log between runs in the build folder.
  "$bin/qlx-sim" --ignore-stdin --state "$build/simulated-charger.state" >"$out" 2>&1 &
  sim=$!
  trap 'kill "$sim" 2>/dev/null || true; rm -f "$out"' EXIT
  for _ in $(seq 100); do
    [[ -s "$out" ]] && break
    sleep 0.05
  done
  pty="$(head -n 1 "$out")"
  [[ -n "$pty" ]] || { echo "The simulated charger did not start:" >&2; cat "$out" >&2; exit 1; }
  export QLX_PORT_MAP="${map}Com32=$pty"
  echo "Simulated charger at Com32 ($pty)." >&2
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<MSG
No display here: the window needs a desktop session. Run 'scripts/setup.sh run' on a
desktop, or under a virtual display with the simulated charger: xvfb-run -a scripts/setup.sh run

Meanwhile, the same start-up without a window ($bin/qlxctl identify):
MSG
  "$bin/qlxctl" identify
  exit $?
fi

"$bin/qlx"
