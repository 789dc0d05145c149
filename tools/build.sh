#!/usr/bin/env bash
# Configures and builds one configuration: release (the default) or asan.
# Usage: tools/build.sh [release|asan] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
shift || true
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DKAVELL_SANITIZE=ON) ;;
  *) echo "build.sh: unknown configuration '$config'" >&2; exit 2 ;;
esac
build="$root/build/$config"
cmake -S "$root" -B "$build" -G Ninja -DKAVELL_WERROR=ON "${flags[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
