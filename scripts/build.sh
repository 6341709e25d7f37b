#!/usr/bin/env bash
# Configures and builds Pelorin.
# Usage: scripts/build.sh [--sanitize] [build-dir] [-- cmake --build options]
#   (default)   g++, the program, its tests and benchmarks in build/
#   --sanitize  clang-14 with AddressSanitizer, UndefinedBehaviorSanitizer and
#               libFuzzer's coverage in build-asan/: the program, its tests
#               and the fuzz targets of fuzz/, all from the same objects
# A compiler launcher such as ccache is taken from CMAKE_CXX_COMPILER_LAUNCHER
# in the environment at the first configure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=OFF
builddir=""
build_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=ON ;;
    --) shift; build_options=("$@"); break ;;
    *) builddir="$1" ;;
  esac
  shift
done
if [ -z "$builddir" ]; then
  if [ "$sanitize" = ON ]; then builddir="$here/build-asan"; else builddir="$here/build"; fi
fi
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
extra=()
if [ "$sanitize" = ON ]; then
  # Light optimising and line tables only: the sanitizers' reports still name
  # file and line, at a fraction of the compile and link time.
  extra=(-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug
         -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only"
         -DPELORIN_BUILD_BENCH=OFF -DPELORIN_FUZZ=ON)
else
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
# lld links the large test programs several times faster than ld.bfd.
if command -v ld.lld >/dev/null 2>&1; then
  extra+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
cmake -S "$here" -B "$builddir" -G Ninja "${extra[@]}" \
  -DPELORIN_SANITIZE="$sanitize" -DPELORIN_WERROR="$werror" >/dev/null
cmake --build "$builddir" -j "${PELORIN_JOBS:-$(nproc)}" "${build_options[@]}"
