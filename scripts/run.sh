#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Quillbox and starts the program from the staged
# installation tree in the build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${QBX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
program="$build/stage/bin/quillbox"
if [ ! -x "$program" ]; then
  echo "The desktop program is not built yet: only the conversion engine and its tests exist." >&2
  exit 1
fi
GDK_BACKEND=x11 exec "$program" "$@"
