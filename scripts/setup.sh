#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build, test and run Quillbox.
# Safe to run again: apt-get skips what is installed, the locale is generated only when
# missing, the wkhtmltox build skips itself when the right version is already in place.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

packages=(
  # toolchain and tests (locales: the German locale of the decimal-point tests, generated
  # below; libssl-dev: the update tests' HTTPS server)
  build-essential cmake pkg-config git libgtest-dev libgmock-dev locales libssl-dev
  # engine (libfribidi-dev: the bidi classes of right-to-left text; libharfbuzz-dev and
  # libfontconfig-dev: the joiner names shaped Arabic glyphs from the installed fonts)
  libexpat1-dev libxml2-dev libzip-dev libjpeg62-turbo-dev libgif-dev libpng-dev libqpdf-dev
  libfribidi-dev libharfbuzz-dev libfontconfig-dev
  # program
  libwxgtk3.2-dev libgtk-3-dev libcurl4-openssl-dev ca-certificates libsodium-dev gettext
  xdg-user-dirs
  # theme pictures
  librsvg2-bin zip unzip
  # GUI tests (libxtst-dev: real pointer and key input; openbox: a window manager for the
  # dialog placement test; import), end-to-end tests of the program (xdotool,
  # xwininfo/xprop, xclip: a path pasted into GTK's chooser) and PDF checks
  xvfb xauth libxtst-dev openbox xdotool x11-utils xclip imagemagick poppler-utils
  # a small exFAT image the tests mount: a case-blind folder, a file system without
  # O_TMPFILE (exfat-fuse where the kernel has no exfat driver)
  exfatprogs exfat-fuse
  # fonts so Latin, Cyrillic, Greek, Arabic, Hebrew, Chinese and Japanese render with real
  # glyphs
  fonts-dejavu-core fonts-liberation2 fonts-noto-core fonts-noto-cjk
  # real-world EPUBs for end-to-end tests and the benchmark, and the Arabic and Persian
  # Debian Administrator's Handbook (HTML) for the benchmark's right-to-left figures
  live-manual-epub ubuntu-packaging-guide-epub debian-handbook
  # wkhtmltox is built from Debian's source package
  dpkg-dev qtbase5-dev libqt5webkit5-dev libqt5svg5-dev libqt5xmlpatterns5-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The German locale the tests format numbers in (decimal comma), generated once.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi

"$here/build_wkhtmltox.sh"
