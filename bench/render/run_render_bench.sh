#!/usr/bin/env bash
# Prints the wall times of Debian's live manual (English and Japanese), Ubuntu's
# packaging guide and the Arabic and Persian Debian Administrator's Handbook with one
# renderer and with one renderer per core, side by side, with each PDF's size and the
# scale its text is printed at, and beside them the sheets, the empty ones, those showing
# a fleck alone, the numbered contents links that open the sheet of their heading, what
# the text layer gives and, for the handbooks, the right-to-left word pairs printed
# backwards.
#   bench/render/run_render_bench.sh [BUILD_DIR] [ROUNDS] [BOOK.epub|FOLDER...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target qbx_render_bench qbx_engine qbx_renderer >/dev/null
"$build/bench/render/qbx_render_bench" "${2:-5}" "${@:3}"
