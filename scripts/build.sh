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
buildtype=RelWithDebInfo
if [ "$sanitize" = ON ]; then buildtype=Debug; fi
cmake -S "$here" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE="$buildtype" \
  -DPELORIN_SANITIZE="$sanitize" -DPELORIN_WERROR="$werror" >/dev/null
cmake --build "$builddir" -j "${PELORIN_JOBS:-$(nproc)}"
