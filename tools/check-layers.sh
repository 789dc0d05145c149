#!/usr/bin/env bash
# Fails when a file includes a layer above its own. The layers, lowest first: platform,
# engine/core, engine/render, engine/scene, engine/effects, engine/runtime, game. A lower layer
# that must call up owns a narrow interface that the higher layer implements.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Each folder and the folders it must not include.
rules=(
  "platform:engine game"
  "engine/core:engine/render engine/scene engine/effects engine/runtime game"
  "engine/render:engine/scene engine/effects engine/runtime game"
  "engine/scene:engine/effects engine/runtime game"
  "engine/effects:engine/runtime game"
  "engine/runtime:game"
)

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  pattern=$(echo "${rule#*:}" | sed -E 's# +#|#g')
  if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" "$folder" \
      --include='*.h' --include='*.hpp' --include='*.cpp'); then
    echo "$found" | sed "s#^#upward include in $folder: #" >&2
    status=1
  fi
done
exit $status
