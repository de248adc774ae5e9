#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh [debug|release|release-tests|sanitize]
#   release-tests: build-release-tests/, the Release configuration with the test suite (CI)
#   sanitize: build-sanitize/, clang at -O1 with AddressSanitizer and UndefinedBehaviorSanitizer in
#             every target, the test suite, and the libFuzzer targets of fuzz/
# Warnings are errors in every build made here (the team's and CI's); a plain CMake configure of
# the project leaves them warnings (LIFEGAME_WERROR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
kind=${1:-debug}
case "$kind" in
  debug)   dir="$root/build";         type=Debug;   extra=(-DLIFEGAME_TESTS=ON -DLIFEGAME_BENCH=ON) ;;
  release) dir="$root/build-release"; type=Release; extra=(-DLIFEGAME_TESTS=OFF -DLIFEGAME_BENCH=ON) ;;
  release-tests) dir="$root/build-release-tests"; type=Release; extra=(-DLIFEGAME_TESTS=ON -DLIFEGAME_BENCH=OFF) ;;
  sanitize) dir="$root/build-sanitize"; type=Debug
            extra=(-DCMAKE_CXX_COMPILER=clang++-14 "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DLIFEGAME_SANITIZE=ON
                   -DLIFEGAME_FUZZ=ON -DLIFEGAME_TESTS=ON -DLIFEGAME_BENCH=OFF) ;;
  *) echo "usage: $0 [debug|release|release-tests|sanitize]" >&2; exit 2 ;;
esac
jobs=${LIFEGAME_JOBS:-$(nproc)}
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DLIFEGAME_WERROR=ON "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
