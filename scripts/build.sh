#!/usr/bin/env bash
# Configures and builds into build/ (or $ZEVO_BUILD_DIR) with ccache when
# present; warnings are errors (ZEVO_CMAKE_ARGS=-DZEVO_WERROR=OFF shows them
# only).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZEVO_BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/ccache-env.sh"
JOBS="${ZEVO_JOBS:-$(nproc)}"
# (the layering check's query to CMake's file API, before the first configure)
cmake -DBUILD="$BUILD" -DQUERY=ON -P "$ROOT/cmake/layering_model.cmake"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DZEVO_WERROR=ON ${ZEVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j "$JOBS"
