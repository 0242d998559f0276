#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those missing.
# Tools that need more name their extra packages as arguments: tools/install-deps.sh imagemagick
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev libcli11-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the game in a real window without a display, for the tests that open one
  xvfb xauth
  # the development server's events page is tested in a real headless browser, with fonts to draw it
  # (the settings' texts and networks may be Chinese)
  chromium fonts-liberation fonts-wqy-microhei
  # the simulator's driver for a cluster, tested against a scheduler and two workers on this machine
  python3-distributed
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
# Another install on this machine (a second build, a tool) holds dpkg's lock for a while: wait for it.
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${lock_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
