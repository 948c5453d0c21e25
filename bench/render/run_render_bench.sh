#!/usr/bin/env bash
# Prints the engine's time for Debian's English live manual beside the renderer's floor.
#   bench/render/run_render_bench.sh [BUILD_DIR] [BOOK.epub] [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target qbx_render_bench qbx_engine qbx_renderer >/dev/null
"$build/bench/render/qbx_render_bench" "${2:-/usr/share/doc/live-manual/epub/live-manual.en.epub}" "${3:-5}"
