#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the bundled sample data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" release
exec "$root/build/release/app/petalwick" "$@"
