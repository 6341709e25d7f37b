#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Pelorin with its tests and runs
# them all: one process per test suite, side by side; each suite with
# windows under an X server of its own.
# Under CI=true a skipped test fails unless it is an allowed skip; the skips
# are listed at the end.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=""
builddir="$here/build"
if [ "${1:-}" = "--sanitize" ]; then
  sanitize="--sanitize"
  builddir="$here/build-asan"
fi
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" $sanitize "$builddir"

export NO_AT_BRIDGE=1
export GTK_A11Y=none
if [ -n "$sanitize" ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
  export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
results="$builddir/test-results"
rm -rf "$results"
mkdir -p "$results"
export PELORIN_SKIP_LOG="$results/skips.txt"
# The window tests spend much of their time waiting for the toolkit, so a
# few more run than there are cores.
jobs="${PELORIN_TEST_JOBS:-$(( $(nproc) + 1 ))}"
status=0
ctest --test-dir "$builddir" --output-on-failure -j "$jobs" --timeout 900 || status=$?
if [ -s "$PELORIN_SKIP_LOG" ]; then
  echo "Skipped tests:"
  sort "$PELORIN_SKIP_LOG"
fi
exit "$status"
