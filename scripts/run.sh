#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Quillbox and starts the program from the staged
# installation tree in the build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${QBX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
# The program selects X11 itself (XWayland under a Wayland desktop) and takes no options.
exec "$build/stage/bin/quillbox"
