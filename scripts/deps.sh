#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Only packages that are missing are installed (apt-get as root, sudo otherwise).
set -euo pipefail
PKGS=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libfreeimage-dev libwmf-dev libwmf-bin libemf2svg-dev fonts-urw-base35
  libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth libxml2-utils chromium
  default-jre-headless
  desktop-file-utils appstream strace dpkg-dev lintian
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm: Debian's packages unless a Node with its own npm is there
# already (Debian's npm conflicts with such a Node).
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q || true
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
