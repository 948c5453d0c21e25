#!/usr/bin/env bash
# Builds libwkhtmltox (the wkhtmltopdf C library) from Debian's own source package and
# installs it under a fixed prefix. Debian ships wkhtmltopdf only as command-line
# programs, without the library. Does nothing when the wanted version is installed.
set -euo pipefail

version="0.12.6"
prefix="${QBX_WKHTMLTOX_PREFIX:-/opt/wkhtmltox}"
stamp="$prefix/share/wkhtmltox-version"

installed() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] &&
    [ -f "$prefix/include/wkhtmltox/pdf.h" ] && [ -e "$prefix/lib/libwkhtmltox.so" ]
}
if installed; then exit 0; fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Several builds may run setup at once: one of them builds, the others wait for it.
lock="/tmp/qbx-wkhtmltox-build.lock"
exec 9>"$lock"
flock 9
if installed; then exit 0; fi

# The machine usually has only binary package lines; the source needs a deb-src entry
# for the same archive the machine already installs bookworm's packages from.
src_list="/etc/apt/sources.list.d/qbx-debian-src.sources"
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  archive="$(
    { awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null
      awk 'BEGIN { RS = ""; FS = "\n" }
           /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*bookworm( |$|\n)/ {
             for (i = 1; i <= NF; i++) if ($i ~ /^URIs:/) { split($i, u, " "); print u[2]; exit }
           }' /etc/apt/sources.list.d/*.sources 2>/dev/null
    } | head -n 1)"
  if [ -z "$archive" ]; then
    echo "no bookworm package archive configured in apt's sources" >&2
    exit 1
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$archive" | $SUDO tee "$src_list" >/dev/null
  $SUDO apt-get update
fi

work="$(mktemp -d -t qbx-wkhtmltox.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source --download-only wkhtmltopdf >"$work/fetch.log" 2>&1 || { cat "$work/fetch.log" >&2; exit 1; }
dpkg-source -x wkhtmltopdf_*.dsc src >/dev/null 2>&1
cd src
if [ "$(cat VERSION)" != "$version" ]; then
  echo "wkhtmltopdf source is $(cat VERSION), expected $version" >&2
  exit 1
fi

# Only the library is needed; it builds against the system's (unpatched) Qt 5.
cd src/lib
log="$work/build.log"
jobs="$(nproc)"; if [ "$jobs" -gt 8 ]; then jobs=8; fi
if ! { QT_SELECT=qt5 qmake INSTALLBASE="$prefix" lib.pro && make -j"$jobs"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  exit 1
fi
$SUDO make install >/dev/null
$SUDO mkdir -p "$(dirname "$stamp")"
echo "$version" | $SUDO tee "$stamp" >/dev/null
echo "wkhtmltox $version installed under $prefix"
