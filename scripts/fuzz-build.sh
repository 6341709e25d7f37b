#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang-14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer): the sanitizer build of scripts/build.sh
# --sanitize, in build-fuzz/ (or the folder given), only what the targets
# link. The sanitizer build in build-asan/ holds the same targets.
# Usage: scripts/fuzz-build.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="${1:-$here/build-fuzz}"
bash "$here/scripts/build.sh" --sanitize "$builddir" -- --target fuzz_all
