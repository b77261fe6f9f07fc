#!/usr/bin/env bash
# Installs the Debian packages Corvane needs to build, test and run, when any
# is missing. Uses sudo when not run as root.
set -euo pipefail

# clang and its runtimes (libFuzzer, the sanitizers) are for the fuzz build;
# console-setup-linux brings the VGA console fonts the build turns into the
# PC font, libpng writes the screen pictures, nlohmann-json writes the JSON
# Lines of corvane query, and sqlite3 is what bench/query-vs-sqlite.sh sets
# the query command against; python3 reads the query output back in a test.
# libsdl2-dev builds the window front-end. The window's test runs it on an X
# server of its own (xvfb) with a window manager (openbox), types with
# xdotool, closes the window with wmctrl and reads its pixels with
# ImageMagick; the terminal's test in a real xterm (sixel images, a window
# that grows) runs xterm on the same X server.
# The pdf: and print: printer destinations draw their PDF documents with
# cairo (libcairo2-dev) in DejaVu Sans Mono (fonts-dejavu-core); the tests
# read them back with poppler-utils (pdftotext, pdfimages).
packages=(build-essential cmake ninja-build pkg-config libncurses-dev
          libgtest-dev libgmock-dev libbenchmark-dev tmux
          clang libclang-rt-14-dev
          console-setup-linux libpng-dev zlib1g-dev
          nlohmann-json3-dev sqlite3 python3
          libsdl2-dev xvfb openbox xdotool wmctrl imagemagick xterm
          libcairo2-dev fonts-dejavu-core poppler-utils)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
