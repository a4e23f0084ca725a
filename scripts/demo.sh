#!/usr/bin/env bash
# Starts the window. For now it only opens the main window.
set -euo pipefail
build="$1"
exec "$build/bin/qlx"
