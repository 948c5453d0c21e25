#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Quillbox and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${QBX_BUILD_DIR:-$root/build}"
# QBX_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQBX_WERROR="${QBX_WERROR:-OFF}"
cmake --build "$build" -j "$(nproc)"
cd "$build"
# Tests that skipped themselves (a machine that cannot mount a volume, a kernel without
# network namespaces, no IPv6) are listed at the end with their reasons.
rm -rf Testing/Skipped
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
if compgen -G "Testing/Skipped/*.txt" >/dev/null; then
  printf '\nSkipped on this machine:\n'
  cat Testing/Skipped/*.txt
fi
exit "$status"
