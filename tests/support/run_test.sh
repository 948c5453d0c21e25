#!/usr/bin/env bash
# Runs one test executable with a temporary HOME; with --gui, under Xvfb on X11.
set -u
gui=0
if [ "${1:-}" = "--gui" ]; then gui=1; shift; fi
home="$(mktemp -d -t qbx-home.XXXXXX)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
export NO_AT_BRIDGE=1 GDK_BACKEND=x11
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
if [ "$gui" = 1 ]; then
  xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
else
  "$@"
fi
