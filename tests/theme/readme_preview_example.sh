#!/usr/bin/env bash
# Runs the theme preview command that README.md gives as its example, with the README's
# "build/" standing for the given build folder, and checks that it wrote the picture.
#   readme_preview_example.sh README.md BUILD_DIR
set -euo pipefail
readme="$1"
build="$2"
line="$(grep -m1 '^ *build/tools/theme_preview/theme_preview ' "$readme")" || {
  echo "README.md gives no theme_preview example" >&2
  exit 1
}
read -r -a words <<<"${line%%#*}"
out="$(mktemp -d -t qbx-readme.XXXXXX)"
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
