#!/usr/bin/env bash
# Installs what is missing, builds and starts zevo. Without a display it runs
# headless (QT_QPA_PLATFORM=offscreen) and serves its APIs. Arguments go to zevo.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
exec "${ZEVO_BUILD_DIR:-$ROOT/build}/app/zevo" "$@"
