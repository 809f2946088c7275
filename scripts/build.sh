#!/usr/bin/env bash
# Configures and builds into build/ (or $ZEVO_BUILD_DIR) with ccache when present.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZEVO_BUILD_DIR:-$ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zevo-ccache}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=5G
JOBS="${ZEVO_JOBS:-$(nproc)}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja ${ZEVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j "$JOBS"
