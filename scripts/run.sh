#!/usr/bin/env bash
# Installs what is missing, builds and starts zevo. Without a display zevo
# runs headless by itself (Qt's offscreen platform) and serves its APIs.
# Arguments go to zevo.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
exec "${ZEVO_BUILD_DIR:-$ROOT/build}/app/zevo" "$@"
