#!/usr/bin/env bash
# Runs every committed corpus file once through its fuzz target (no
# mutation) and fails on a crash, a sanitizer report, a leak, a toolkit
# assertion, more than 5 seconds on one input or more than 2 GB of memory.
# Usage: scripts/fuzz-replay.sh [build-dir]   (after scripts/fuzz-build.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="${1:-$here/build-fuzz}"

export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=0:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
logdir="$builddir/replay"
mkdir -p "$logdir"

failed=()
for source in "$here"/fuzz/*Fuzz.cpp; do
  target="$(basename "$source" Fuzz.cpp)"
  corpus="$here/fuzz/corpus/$target"
  files=()
  if [ -d "$corpus" ]; then
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$corpus" -type f -print0 | sort -z)
  fi
  if [ ${#files[@]} -eq 0 ]; then
    echo "fuzz replay: $target has no committed corpus (fuzz/corpus/$target/)"
    continue
  fi
  log="$logdir/$target.log"
  status=0
  "$builddir/bin/${target}Fuzz" -timeout=5 -rss_limit_mb=2048 "${files[@]}" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|ERROR: libFuzzer|wx assertion failed' "$log"; then
    echo "fuzz replay: $target FAILED (exit $status); the end of $log:"
    tail -n 60 "$log"
    failed+=("$target")
  else
    echo "fuzz replay: $target, ${#files[@]} inputs, no report"
  fi
done
for corpus in "$here"/fuzz/corpus/*/; do
  [ -d "$corpus" ] || continue
  target="$(basename "$corpus")"
  if [ ! -f "$here/fuzz/${target}Fuzz.cpp" ]; then
    echo "fuzz replay: fuzz/corpus/$target/ has no target fuzz/${target}Fuzz.cpp"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz replay failed: ${failed[*]}"
  exit 1
fi
