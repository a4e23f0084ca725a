#!/usr/bin/env bash
# A 500-record download through Debian's ser2net on loopback, one raw and one RFC 2217
# accepter before qlx-sim at 9600 baud, configured as the README shows (no character delay), normal and fast exchanges (qlxctl log --direct), over
# the wire-time bound of the bytes both ways. Prints table rows; called by scripts/bench.sh.
#   scripts/bench-network.sh BIN
set -euo pipefail
export LC_NUMERIC=C

bin="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ser2net="$(command -v ser2net || echo /usr/sbin/ser2net)"
if [[ ! -x "$ser2net" ]]; then
  echo "| downloads through ser2net | not measured: ser2net is not installed |"
  exit 0
fi

work="$(mktemp -d)"
sim=""
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null
  [[ -n "$sim" ]] && kill "$sim" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/scripts/bench-sim.sh"

# A loopback port nothing answers on.
free_port() {
  local p
  while :; do
    p=$((40000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}

# Serves $pty on a raw and an RFC 2217 accepter; sets $raw_port and $rfc_port.
start_server() {
  raw_port="$(free_port)"
  rfc_port="$(free_port)"
  while [[ "$rfc_port" == "$raw_port" ]]; do rfc_port="$(free_port)"; done
  cat >"$work/ser2net.yaml" <<YAML
connection: &raw
  accepter: tcp,127.0.0.1,$raw_port
  connector: serialdev,$pty,9600n81,local
  options:
    chardelay: false
connection: &rfc2217
  accepter: telnet(rfc2217),tcp,127.0.0.1,$rfc_port
  connector: serialdev,$pty,9600n81,local
  options:
    chardelay: false
YAML
  "$ser2net" -n -u -c "$work/ser2net.yaml" -P "$work/ser2net.pid" >"$work/ser2net.log" 2>&1 &
  server=$!
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$rfc_port") 2>/dev/null && return
    sleep 0.05
  done
  echo "ser2net did not start: $(cat "$work/ser2net.log")" >&2
  exit 1
}

# "wall bytes exchanges" of one download through ADDRESS, with qlxctl's global OPTIONS after it.
download() {
  local address="$1"
  shift
  start_sim --trace "$work/trace" --records 500
  start_server
  address="${address/RAW/$raw_port}"
  address="${address/RFC/$rfc_port}"
  local started=$EPOCHREALTIME
  # An archive of its own: the download is whole, never only the blocks since the last.
  XDG_DATA_HOME="$work/data-$RANDOM" "$bin/qlxctl" --port "$address" "$@" log --direct \
    --csv "$work/log-$RANDOM.csv" >/dev/null 2>&1 ||
    { echo "the download through $address failed" >&2; exit 1; }
  local wall
  wall="$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
  stop_sim
  echo "$wall $(awk '{ bytes += length($3) / 2; if ($2 == "TX") n++ } END { print bytes, n }' \
    "$work/trace")"
}

row() {
  local name="$1" address="$2"
  read -r normal bytes n < <(download "$address")
  read -r fast _ _ < <(download "$address" --fast)
  awk -v name="$name" -v n="$n" -v b="$bytes" -v w="$normal" -v f="$fast" 'BEGIN {
    wire = b / 960
    printf "| %s | %d | %d | %.2f s | %.2f s | %.3f | %.2f s | %.3f |\n", name, n, b, wire, w, w / wire, f, f / wire
  }'
}

row "500 records, ser2net raw (tcp://)" "tcp://127.0.0.1:RAW"
row "500 records, ser2net RFC 2217 (rfc2217://)" "rfc2217://127.0.0.1:RFC"
