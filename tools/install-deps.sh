#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: quick when all is present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libgl1-mesa-dri libglu1-mesa-dev libglew-dev
  libfreetype-dev libfontconfig-dev libfreeimage-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libfltk1.3-dev fluid
  fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xfonts-base xdotool x11-xkb-utils imagemagick mesa-utils
  libcairo2-dev lame ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
