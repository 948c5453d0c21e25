#!/usr/bin/env bash
# Runs one test executable with a temporary HOME; with --gui, under Xvfb on X11.
#
# Its tests that skipped themselves (GTEST_SKIP) are listed after its output, with their
# reasons, and in $QBX_SKIP_REPORTS/<executable>.txt when that is set. An executable with
# a failed test fails; one whose tests all passed or skipped, at least one skipped, exits
# 77, which CTest reports as skipped (SKIP_RETURN_CODE).
set -u
gui=0
if [ "${1:-}" = "--gui" ]; then gui=1; shift; fi
home="$(mktemp -d -t qbx-home.XXXXXX)"
log="$(mktemp -t qbx-test-output.XXXXXX)"
trap 'rm -rf "$home" "$log"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
export NO_AT_BRIDGE=1 GDK_BACKEND=x11
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
if [ "$gui" = 1 ]; then
  xvfb-run -a -s "-screen 0 1600x1200x24" "$@" | tee "$log"
else
  "$@" | tee "$log"
fi
status=${PIPESTATUS[0]}
# 77 means skipped to CTest: an executable that exits with it by itself has failed.
if [ "$status" = 77 ]; then status=1; fi

# GoogleTest writes "<file>:<line>: Skipped", the reason's lines, then
# "[  SKIPPED ] Suite.Name (N ms)".
skips="$(awk '
  /^\[ RUN      \] / { name = $4; reason = ""; skipping = 0; next }
  /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
    if (reason == "") reason = "(no reason given)"
    print "  " $4 ": " reason
    skipping = 0
    next
  }
  skipping { if ($0 != "") reason = reason (reason == "" ? "" : " ") $0; next }
  /: Skipped$/ { skipping = 1 }
' "$log")"
if [ -n "$skips" ]; then
  passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")"
  failed="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")"
  summary="$(basename "$1"): $(printf '%s\n' "$skips" | wc -l) skipped, ${passed:-0} passed"
  if [ -n "$failed" ]; then summary="$summary, $failed failed"; fi
  printf '\n%s\n%s\n' "$summary" "$skips"
  if [ -n "${QBX_SKIP_REPORTS:-}" ]; then
    mkdir -p "$QBX_SKIP_REPORTS"
    printf '%s\n%s\n' "$summary" "$skips" >"$QBX_SKIP_REPORTS/$(basename "$1").txt"
  fi
  if [ "$status" = 0 ]; then status=77; fi
fi
exit "$status"
