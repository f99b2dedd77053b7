#!/usr/bin/env bash
# Installs every Debian package Morvandel needs to build, run and test.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libglfw3-dev libgl-dev libstb-dev
  libicu-dev rapidjson-dev uuid-dev libexpat1-dev
  librsvg2-dev libcairo2-dev libfontconfig-dev libgtk-3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-ubuntu fonts-dejavu-core fonts-droid-fallback
  xvfb xauth xdotool x11-utils libx11-dev libgl1-mesa-dri libxml2-utils python3 chromium
  postgresql sqlite3
  poppler-utils librsvg2-bin pngcheck
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Node and npm run the outside checks; a machine may carry its own Node build already.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# fonts-ubuntu lives in the non-free component of the machine's own archive.
enable_non_free() {
  local changed=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    if grep -q '^Components:' "$f" && ! grep -q '^Components:.*\bnon-free\b' "$f"; then
      $SUDO sed -i -E '/^Components:/ s/$/ non-free/' "$f"
      changed=1
    fi
  done
  if [ -f /etc/apt/sources.list ]; then
    if grep -qE '^deb ' /etc/apt/sources.list && grep -E '^deb ' /etc/apt/sources.list | grep -qv 'non-free'; then
      $SUDO sed -i -E '/^deb / { / non-free( |$)/! s/$/ non-free/ }' /etc/apt/sources.list
      changed=1
    fi
  fi
  return 0
}

if [ ${#missing[@]} -gt 0 ]; then
  enable_non_free
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm packages of the outside checks, at the versions pinned in tests/outside/package-lock.json,
# installed into tests/outside/node_modules (git-ignored) when missing or out of date.
outside="$(cd "$(dirname "$0")/.." && pwd)/tests/outside"
if [ ! -f "$outside/node_modules/.package-lock.json" ] ||
   [ "$outside/package-lock.json" -nt "$outside/node_modules/.package-lock.json" ]; then
  (cd "$outside" && npm ci --no-audit --no-fund --loglevel=error)
fi
