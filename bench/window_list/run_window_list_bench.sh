#!/usr/bin/env bash
# Prints the file list's figures: 1,000 books added (task to rows drawn) and 2,500 row
# events handled and drawn.
#   bench/window_list/run_window_list_bench.sh [BUILD_DIR] [BOOKS] [EVENTS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target qbx_window_list_bench >/dev/null
home="$(mktemp -d -t qbx-bench.XXXXXX)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
  xvfb-run -a -s "-screen 0 1600x1200x24" \
  "$build/bench/window_list/qbx_window_list_bench" "${2:-1000}" "${3:-2500}"
