#!/usr/bin/env bash
# Runs the theme preview command that docs/theme.md gives as its example, with the page's
# "build/" standing for the given build folder, and checks that it wrote the picture.
#   docs_preview_example.sh docs/theme.md BUILD_DIR
set -euo pipefail
page="$1"
build="$2"
line="$(grep -m1 '^ *build/tools/theme_preview/theme_preview ' "$page")" || {
  echo "$page gives no theme_preview example" >&2
  exit 1
}
read -r -a words <<<"${line%%#*}"
out="$(mktemp -d -t qbx-preview.XXXXXX)"
trap 'rm -rf "$out"' EXIT
command=()
picture=""
for word in "${words[@]}"; do
  case "$word" in
    build/*) command+=("$build/${word#build/}") ;;
    *.png) picture="$out/$word"; command+=("$picture") ;;
    *) command+=("$word") ;;
  esac
done
"${command[@]}"
test -n "$picture" && test -s "$picture"
