#!/usr/bin/env bash
# The two checks CI runs beside the tests; both must be silent.
#   - clang-format: every C++ file of the repository as .clang-format lays it out;
#   - clang-tidy (.clang-tidy): the core, with the compile database of build/ (preset "test").
#   scripts/lint.sh [BUILD_DIR]      (QLX_JOBS=N: clang-tidy runs N files at a time, else all cores)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
cd "$here"

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== clang-tidy"
[[ -f "$build/compile_commands.json" ]] ||
  { echo "no $build/compile_commands.json: configure with 'cmake --preset test' first" >&2; exit 2; }
# The compile database is GCC's; clang does not know some of its warning options.
run-clang-tidy -quiet -p "$build" -j "${QLX_JOBS:-$(nproc)}" -extra-arg=-Wno-unknown-warning-option \
  "$here/(platform|link|form|connection|profile|datalog|shell)/[^/]*\.cpp$" >"$build/clang-tidy.log" 2>&1 ||
  { grep -E "(warning|error):" "$build/clang-tidy.log" >&2 || cat "$build/clang-tidy.log" >&2; exit 1; }
echo "clean"
