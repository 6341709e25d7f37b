#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Pelorin with its tests and runs
# them all. Tests that need a display run under a virtual X server.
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
jobs="$(nproc)"
# Tests without windows run side by side; tests with windows run one at a
# time, since windows on one display compete for the keyboard focus and the
# clipboard.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$builddir" --output-on-failure -j "$jobs" --timeout 300 -L unit
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$builddir" --output-on-failure -j 1 --timeout 300 -L gui
