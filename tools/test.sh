#!/usr/bin/env bash
# Installs what is missing, checks that layers include only downward, builds both configurations
# and runs every test in each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/check-layers.sh"
for config in release asan; do
  echo "== $config"
  bash "$root/tools/build.sh" "$config"
  ctest --test-dir "$root/build/$config" --output-on-failure -j "$(nproc)"
done
