#!/usr/bin/env bash
# Builds Pelorin and runs its benchmarks, printing the table. The chart and
# window benchmarks need a display: without one they run under an X server
# of their own (scripts/xserver.sh).
# Usage: scripts/bench.sh [FILTER] [further Google Benchmark options]
#   FILTER: a regular expression of benchmark names, e.g. BM_Load
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="${PELORIN_BUILD:-$here/build}"
options=()
if [ $# -gt 0 ]; then
  options+=("--benchmark_filter=$1")
  shift
fi
options+=("$@")
bash "$here/scripts/build.sh" "$builddir" -- --target pelorin_bench >/dev/null
export NO_AT_BRIDGE=1
export GTK_A11Y=none
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$builddir/bin/pelorin_bench" "${options[@]}"
fi
exec bash "$here/scripts/xserver.sh" "$builddir/bin/pelorin_bench" "${options[@]}"
