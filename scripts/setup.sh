#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; safe to run again.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libglm-dev nlohmann-json3-dev libsqlite3-dev libbullet-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libtweeny-dev
          clang-14 libclang-rt-14-dev  # clang: the sanitizer and fuzz builds (scripts/build.sh sanitize)
          libcpp-httplib-dev chromium fonts-noto-color-emoji)
# The browser player's page and its test run on Node.js (any node with npm will do).
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
# The page's node packages (three.js, and playwright-core for the browser test), as the lock file says.
web=$(cd "$(dirname "$0")/../web" && pwd)
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: installing the page's node packages in $web"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
