#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the tool and then either runs it or runs the tests.
#   scripts/setup.sh run    build, then start the window (against the simulated charger
#                           when no charger is attached)
#   scripts/setup.sh test   build, then run the whole test suite
set -euo pipefail

mode="${1:-run}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"

packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev libtelnet-dev libsqlite3-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev
          libinih-dev libmosquitto-dev
          xvfb xauth)
# The tests print a real page through a PDF printer, run the fleet service against a broker
# (over TLS too, with certificates openssl makes), and build the decimal-comma locales they run
# under from the locale sources where the system has none.
[[ "$mode" == test ]] && packages+=(cups printer-driver-cups-pdf mosquitto mosquitto-clients openssl
                                    locales)
# The tests reach a simulated charger through a real serial device server.
[[ "$mode" == test ]] && packages+=(ser2net)

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The tests hold the code to zero warnings (preset "test"); a build only to run the tool does
# not (preset "dev"). Both build in build/ (CMakePresets.json).
preset=dev
[[ "$mode" == test ]] && preset=test
(cd "$here" && cmake --preset "$preset" >/dev/null)
# Running needs the three programs only; the tests need everything.
targets=()
[[ "$mode" == run ]] && targets+=(--target qlx qlxctl qlx-sim)
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"

case "$mode" in
  run)
    exec "$here/scripts/demo.sh" "$build"
    ;;
  test)
    "$here/scripts/pdf-printer.sh" "${sudo_cmd[@]}" || echo "No PDF printer: the print test is skipped." >&2
    cd "$here"
    # The PDF printer writes into ~/PDF of the printing user, by the account's home folder.
    home="$(getent passwd "$(id -un)" | cut -d: -f6)"
    QLX_PRINT_TEST=1 QLX_PRINT_DIR="${home:-$HOME}/PDF" ctest --preset test --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
