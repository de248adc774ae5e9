#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; safe to run again.
#   scripts/setup.sh --completion  also installs bash completion for lifegame (for the user running this)
#   scripts/setup.sh --slurm       only the one-node Slurm cluster of the simulate-on-Slurm test (munge,
#                                  slurmctld, slurmd, the client commands): heavy, so not in the default set
set -euo pipefail
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
}
completion=0
for arg in "$@"; do
  case $arg in
    --completion) completion=1 ;;
    --slurm) install_missing munge slurmctld slurmd slurm-client; exit 0 ;;
    *) echo "usage: $0 [--completion | --slurm]" >&2; exit 2 ;;
  esac
done
packages=(cmake ninja-build g++ pkg-config libglm-dev nlohmann-json3-dev libsqlite3-dev libbullet-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libtweeny-dev
          clang-14 libclang-rt-14-dev  # clang: the sanitizer and fuzz builds (scripts/build.sh sanitize)
          clang-format-14  # scripts/format.sh and the suite's format check
          libcpp-httplib-dev chromium fonts-noto-color-emoji
          python3-jsonschema)  # the content schema's test validates content/ with it
# The browser player's page and its test run on Node.js (any node with npm will do).
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
install_missing "${packages[@]}"
# The page's node packages (three.js, and playwright-core for the browser test), as the lock file says.
web=$(cd "$(dirname "$0")/../web" && pwd)
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: installing the page's node packages in $web"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
# Bash completion, only when asked: where bash-completion looks for a user's completions on demand.
if [ "$completion" -eq 1 ]; then
  dir=${BASH_COMPLETION_USER_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/bash-completion}/completions
  mkdir -p "$dir"
  cp "$(cd "$(dirname "$0")" && pwd)/lifegame-completion.bash" "$dir/lifegame"
  echo "setup: bash completion for lifegame installed in $dir (new shells; or: source $dir/lifegame)"
fi
