#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (only those missing).
# librecad-data: real drawings of other programs for the drawing-file corpus test.
# libgtk-3-dev: cadhost --gui; xvfb, xauth, xdotool: the window test on a virtual screen.
# clang-format-14: the source layout check (the layout was tuned with version 14).
set -euo pipefail
packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev libjpeg-dev libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core python3
          python3-ezdxf librecad-data libreadline-dev groff perl
          libgtk-3-dev xvfb xauth xdotool clang-format-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
