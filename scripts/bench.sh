#!/usr/bin/env bash
# Builds Pelorin and runs its benchmarks, printing the table. The chart and
# window benchmarks need a display: without one they run under an X server
# of their own (scripts/xserver.sh). The results are read after the run: a
# benchmark that reported an error is named on stderr and the run ends with
# status 1; a program that ended badly gives its own status, and when it was
# killed, the benchmark it was running is named. A filter that matches no
# benchmark is an error too.
# Usage: scripts/bench.sh [FILTER] [further Google Benchmark options]
#   FILTER: a regular expression of benchmark names, e.g. BM_Load
# A results file of your own (--benchmark_out, or BENCHMARK_OUT) is written
# as you ask, in any of its formats, and read from there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="${PELORIN_BUILD:-$here/build}"
options=()
if [ $# -gt 0 ]; then
  options+=("--benchmark_filter=$1")
  shift
fi
options+=("$@")
if ! command -v python3 >/dev/null 2>&1; then
  echo "bench.sh: python3 reads the results and is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
bash "$here/scripts/build.sh" "$builddir" -- --target pelorin_bench >/dev/null
export NO_AT_BRIDGE=1
export GTK_A11Y=none

bench() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$builddir/bin/pelorin_bench" "$@"
  else
    bash "$here/scripts/xserver.sh" "$builddir/bin/pelorin_bench" "$@"
  fi
}

# The results file the options or the environment name, the last option
# winning as in the library; else one of our own, in JSON.
results="${BENCHMARK_OUT:-}"
format="${BENCHMARK_OUT_FORMAT:-json}"
filters=()
for o in "${options[@]}"; do
  case "$o" in
    --benchmark_out=*) results="${o#*=}" ;;
    --benchmark_out_format=*) format="${o#*=}" ;;
    --benchmark_filter=*) filters+=("$o") ;;
  esac
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
if [ -z "$results" ]; then
  results="$tmp/results.json"
  format=json
  options+=("--benchmark_out=$results" "--benchmark_out_format=json")
fi

status=0
bench "${options[@]}" || status=$?
# Killed: the benchmarks it would run, the first of them without a result
# being the one it was running.
: >"$tmp/names"
if [ "$status" -gt 128 ]; then
  bench --benchmark_list_tests "${filters[@]}" >"$tmp/names" 2>/dev/null || true
fi

python3 - "$results" "$format" "$status" "$tmp/names" <<'EOF'
import csv
import json
import os
import re
import signal
import sys

path, form, status, names = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
text = ""
if os.path.exists(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()

done = set()  # the benchmarks with a result
failed = []  # (name, message) of each that reported an error
if form == "json":
    # Entry by entry, so that a file cut short by a crash gives those written.
    start = text.find('"benchmarks": [')
    decoder = json.JSONDecoder()
    i = start + len('"benchmarks": [') if start >= 0 else len(text)
    while True:
        while i < len(text) and text[i] in " \t\r\n,":
            i += 1
        try:
            run, i = decoder.raw_decode(text, i)
        except ValueError:
            break
        done.add(run.get("run_name", run.get("name")))
        if run.get("error_occurred"):
            failed.append((run.get("name"), run.get("error_message", "")))
elif form == "csv":
    # The table begins at its header, after the lines about the machine.
    lines = text.splitlines()
    header = next((k for k, line in enumerate(lines) if line.startswith("name,")), len(lines))
    for row in csv.DictReader(lines[header:]):
        done.add(row.get("name"))
        if row.get("error_occurred") == "true":
            failed.append((row.get("name"), row.get("error_message", "")))
else:
    for line in text.splitlines():
        words = line.split(None, 1)
        if words:
            done.add(words[0])
        m = re.match(r"(\S+)\s+ERROR OCCURRED: '(.*)'$", line)
        if m:
            failed.append((m.group(1), m.group(2)))

seen = set()
for name, message in failed:
    if (name, message) not in seen:
        seen.add((name, message))
        print(f"bench.sh: benchmark failed: {name}: {message}", file=sys.stderr)

if status > 128:
    try:
        how = "killed by " + signal.Signals(status - 128).name
    except ValueError:
        how = f"ended with status {status}"
    with open(names) as f:
        planned = [n for n in f.read().split() if n]
    running = next((n for n in planned if n not in done), None)
    where = f" while running {running}" if running else ""
    print(f"bench.sh: the benchmark program was {how}{where}", file=sys.stderr)
elif status != 0:
    print(f"bench.sh: the benchmark program ended with status {status}", file=sys.stderr)
sys.exit(status if status != 0 else (1 if failed else 0))
EOF
