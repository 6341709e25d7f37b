#!/usr/bin/env bash
# Runs one fuzz target for a while, starting from its committed corpus and
# dictionary. New inputs go to build-fuzz/corpus/<target>/ and failing inputs
# to build-fuzz/artifacts/<target>/; neither is committed by itself.
# When ../shared/samples (or $PELORIN_SAMPLES) exists, its files of the
# target's kind seed the run too (copied into the build folder only: their
# licences vary, they are never committed).
# Usage: scripts/fuzz.sh TARGET [SECONDS] [extra libFuzzer options...]
#        scripts/fuzz.sh --list
# TARGET is the name of fuzz/<TARGET>Fuzz.cpp, e.g. HorizonList.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="${PELORIN_FUZZ_BUILD:-$here/build-fuzz}"

if [ "${1:-}" = "--list" ] || [ $# -lt 1 ]; then
  echo "Targets:"
  for f in "$here"/fuzz/*Fuzz.cpp; do n="$(basename "$f" Fuzz.cpp)"; echo "  $n"; done
  [ $# -lt 1 ] && exit 1 || exit 0
fi
target="$1"
seconds="${2:-600}"
shift $(( $# >= 2 ? 2 : 1 ))
if [ ! -f "$here/fuzz/${target}Fuzz.cpp" ]; then
  echo "No fuzz target $target (fuzz/${target}Fuzz.cpp); scripts/fuzz.sh --list" >&2
  exit 2
fi

bash "$here/scripts/fuzz-build.sh" "$builddir" >/dev/null

work="$builddir/corpus/$target"
artifacts="$builddir/artifacts/$target"
mkdir -p "$work" "$artifacts"
dirs=("$work" "$here/fuzz/corpus/$target")

# Sample files by the kind of file each target reads.
samples="${PELORIN_SAMPLES:-$here/../shared/samples}"
case "$target" in
  TLEText|TLELine|TextFileLines) patterns=("tle/*") ;;
  OMMJSON) patterns=("omm/*.json") ;;
  OMMCSV|CSVTable) patterns=("omm/*.csv") ;;
  OMMXML) patterns=("omm/*.xml") ;;
  JSON) patterns=("omm/*.json" "geojson/*") ;;
  MapListGPX) patterns=("gpx/*") ;;
  MapListOSM) patterns=("osm/*") ;;
  MapListKML) patterns=("kml/*") ;;
  MapListGeoJSON) patterns=("geojson/*") ;;
  *) patterns=() ;;
esac
if [ -d "$samples" ] && [ ${#patterns[@]} -gt 0 ]; then
  seeds="$builddir/seeds/$target"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  for p in "${patterns[@]}"; do
    for f in "$samples"/$p; do [ -f "$f" ] && cp "$f" "$seeds/"; done
  done
  dirs+=("$seeds")
fi

options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len="${PELORIN_FUZZ_MAX_LEN:-16384}"
         -artifact_prefix="$artifacts/" -print_final_stats=1)
dict="$here/fuzz/dict/$target.dict"
[ -f "$dict" ] && options+=(-dict="$dict")

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_odr_violation=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$builddir/bin/${target}Fuzz" "${options[@]}" "$@" "${dirs[@]}"
