#!/usr/bin/env bash
# Installs every Debian package the game, its tools, tests and benchmarks need.
# Idempotent and non-interactive; safe on a machine that never ran apt-get update.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git clang lld libclang-rt-14-dev
  libbullet-dev librecast-dev
  libsdl2-dev libasound2-dev libx11-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libstb-dev
  libgif-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
  libzip-dev zipcmp zipmerge ziptool libpugixml-dev libcpp-httplib-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev python3-openpyxl
  fonts-dejavu-core libfontconfig-dev xvfb xauth xdg-utils mesa-utils libgl1-mesa-dri
  desktop-file-utils appstream dpkg-dev file help2man lintian binutils
  emscripten nodejs tcl chromium python3-websocket python3-pil googletest
  godot3-server
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
