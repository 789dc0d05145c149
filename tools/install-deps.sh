#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the sample data need.
# Does nothing when they are all present, so every entry point can call it.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libtinyxml-dev liblua5.2-dev libluabind-dev libboost-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev
  libogg-dev libtheora-dev libvorbis-dev libopenal-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libicu-dev
  libsdl2-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { "${sudo_cmd[@]}" apt-get update -qq &&
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
       </dev/null >"$log" 2>&1; then
  cat "$log"
  echo "install-deps: apt-get failed" >&2
  exit 1
fi
rm -f "$log"
