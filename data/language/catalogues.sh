#!/bin/sh
# The message catalogues' tools.
#
#   catalogues.sh extract <repository> <template.pot>
#       writes the template of every text the program's sources (src/) mark for
#       translation: wxGetTranslation("..."), wxTRANSLATE("...") and _("...").
#   catalogues.sh update <repository> <catalogue folder>
#       refreshes language.pot in the folder from the sources and merges it into
#       every .po there. A text the sources no longer mark stays in a catalogue as an
#       obsolete entry and comes back when it is marked again.
set -eu

extract() {
  repository=$1
  template=$2
  # The package's name and version are the project's (CMakeLists.txt).
  project=$(sed -n 's/^project(\([A-Za-z0-9_]*\) VERSION \([0-9.]*\).*/\1 \2/p' \
    "$repository/CMakeLists.txt")
  list=$(mktemp)
  log=$(mktemp)
  trap 'rm -f "$list" "$log"' EXIT
  (cd "$repository" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) > "$list"
  status=0
  xgettext --language=C++ --from-code=UTF-8 --force-po \
    --keyword=wxGetTranslation --keyword=wxTRANSLATE --keyword=_ --keyword=wxPLURAL:1,2 \
    --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
    --package-name="${project% *}" --package-version="${project#* }" \
    --directory="$repository" --files-from="$list" --output="$template" 2>"$log" || status=$?
  # The project has no address for reports on texts: drop the reminder, keep the rest.
  sed '/--msgid-bugs-address was not specified/,/command line option/d' "$log" >&2
  return $status
}

update() {
  repository=$1
  folder=$2
  extract "$repository" "$folder/language.pot"
  for catalogue in "$folder"/*.po; do
    msgmerge --quiet --update --backup=none --previous "$catalogue" "$folder/language.pot"
  done
}

if [ $# -ne 3 ] || { [ "$1" != extract ] && [ "$1" != update ]; }; then
  echo "usage: $0 extract <repository> <template.pot> | update <repository> <catalogue folder>" >&2
  exit 2
fi
"$1" "$2" "$3"
