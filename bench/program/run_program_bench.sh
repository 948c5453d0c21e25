#!/usr/bin/env bash
# Prints the program's start-up time, its peak resident memory over a batch of 100 small
# books, and the time of long batches of failing rows (3,000, 6,000 and 50,000 rows),
# measured on the staged program under Xvfb.
#   bench/program/run_program_bench.sh [BUILD_DIR] [BOOKS] [START_ROUNDS] [FAILING_ROWS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target qbx_program_bench >/dev/null
home="$(mktemp -d -t qbx-bench-home.XXXXXX)"
trap 'rm -rf "$home"' EXIT
HOME="$home" NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1600x1200x24" \
  "$build/bench/program/qbx_program_bench" "${2:-100}" "${3:-5}" "${4:-3000,6000,50000}"
