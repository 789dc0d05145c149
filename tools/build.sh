#!/usr/bin/env bash
# Configures and builds one configuration: release (the default), asan, or fuzz (clang with
# libFuzzer, the targets in fuzz/; not part of CI).
# Usage: tools/build.sh [release|asan|fuzz] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
shift || true
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DKAVELL_SANITIZE=ON) ;;
  fuzz) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKAVELL_FUZZ=ON -DKAVELL_TESTS=OFF) ;;
  *) echo "build.sh: unknown configuration '$config'" >&2; exit 2 ;;
esac
build="$root/build/$config"
cmake -S "$root" -B "$build" -G Ninja -DKAVELL_WERROR=ON "${flags[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
