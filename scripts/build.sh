#!/usr/bin/env bash
# Configures and builds Pelorin. Usage: scripts/build.sh [--sanitize] [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=OFF
builddir=""
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=ON ;;
    *) builddir="$arg" ;;
  esac
done
if [ -z "$builddir" ]; then
  if [ "$sanitize" = ON ]; then builddir="$here/build-asan"; else builddir="$here/build"; fi
fi
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
extra=()
targets=()
if [ "$sanitize" = ON ]; then
  # The sanitizer build exists for the tests: no benchmarks, light optimising.
  extra=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DPELORIN_BUILD_BENCH=OFF)
  targets=(--target pelorin_unit_tests pelorin_gui_tests)
else
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$here" -B "$builddir" -G Ninja "${extra[@]}" \
  -DPELORIN_SANITIZE="$sanitize" -DPELORIN_WERROR="$werror" >/dev/null
cmake --build "$builddir" -j "${PELORIN_JOBS:-$(nproc)}" "${targets[@]}"
