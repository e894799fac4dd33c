#!/usr/bin/env bash
# Installs every Debian package Hardcover needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libstb-dev
  libgl1-mesa-dri libegl-dev libegl-mesa0 xvfb fonts-dejavu-core
  xdg-utils libnotify-bin
  libbullet-dev librecast-dev libpugixml-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev libnotify-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev libglm-dev libimgui-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev sox python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  echo "install-deps: run this script as root, or install those packages by hand." >&2
  exit 1
fi

echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
