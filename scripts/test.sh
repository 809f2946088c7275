#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "${ZEVO_BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j "${ZEVO_JOBS:-$(nproc)}" "$@"
# The fuzz targets (clang only, built apart in build-fuzz) replay their seed
# corpora once, so a parser that now fails on a known input fails the run.
if command -v clang++ >/dev/null && [ "${ZEVO_FUZZ_CHECK:-1}" != 0 ]; then
  "$ROOT/fuzz/run.sh" --corpus
fi
