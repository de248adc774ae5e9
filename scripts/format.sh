#!/usr/bin/env bash
# Formats the C++ sources of src/, tests/, bench/ and fuzz/ with clang-format 14 and the root
# .clang-format (scripts/setup.sh installs clang-format-14).
#   scripts/format.sh                  formats every source in place
#   scripts/format.sh --check          changes nothing: lists the sources that differ, exit 1 if any does
#   scripts/format.sh [--check] FILE...  only those files
# CLANG_FORMAT names another clang-format binary (a different version formats differently).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
case "${1:-}" in -*) echo "usage: $0 [--check] [FILE...]" >&2; exit 2 ;; esac
tool=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "format: $tool not found (scripts/setup.sh installs it)" >&2
  exit 2
fi
cd "$root"
files=()
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked sources and new ones not ignored, so a build folder inside the tree never counts.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- src tests bench fuzz |
                       grep -E '\.(h|hpp|cc|cpp)$' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cpp' \) | sort)
fi
[ ${#files[@]} -eq 0 ] && exit 0
jobs=$(nproc)
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 32 "$tool" -i --style=file
  exit 0
fi
# Prints each file whose formatted text differs; a clang-format failure (a bad .clang-format) stops all.
check_files() {
  local f formatted
  formatted=$(mktemp)
  for f in "$@"; do
    if ! "$tool" --style=file "$f" >"$formatted"; then
      echo "format: $tool failed on $f" >&2
      rm -f "$formatted"
      exit 255
    fi
    cmp -s "$formatted" "$f" || echo "$f"
  done
  rm -f "$formatted"
}
export -f check_files
export tool
if ! differ=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 bash -c 'check_files "$@"' check_files); then
  exit 2
fi
if [ -n "$differ" ]; then
  echo "$differ" | sort
  echo "format: $(echo "$differ" | wc -l) of ${#files[@]} files differ from .clang-format; scripts/format.sh formats them" >&2
  exit 1
fi
