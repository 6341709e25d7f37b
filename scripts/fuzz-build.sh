#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang-14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/ (or the
# folder given). Only the libraries the targets link are built.
# Usage: scripts/fuzz-build.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="${1:-$here/build-fuzz}"
cmake -S "$here/fuzz" -B "$builddir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" >/dev/null
cmake --build "$builddir" -j "${PELORIN_JOBS:-$(nproc)}" --target fuzz_all
