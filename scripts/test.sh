#!/usr/bin/env bash
# Installs what is missing, configures and checks the layering (the CTest
# label "layering"), builds, runs every test through ctest and then replays
# every fuzz corpus on the same build (the CTest label "fuzz"; the replay
# under the sanitizers is fuzz/run.sh --corpus). Arguments go to the two
# ctest runs after the build. Prints how long each phase took, also when one fails.
# ZEVO_FUZZ_CHECK=0 skips the corpus replay.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# The phase running now; each one's time is printed at the end.
PHASE=layering
source "$ROOT/scripts/phases.sh"

"$ROOT/scripts/deps.sh"
# The layering (every include and link against the declared links) needs
# only the configure step: it runs before anything compiles, so a broken
# rule fails in seconds rather than after the build.
BUILD="${ZEVO_BUILD_DIR:-$ROOT/build}"
# (the layering check's query to CMake's file API, before the first configure)
cmake -DBUILD="$BUILD" -DQUERY=ON -P "$ROOT/cmake/layering_model.cmake"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DZEVO_WERROR=ON ${ZEVO_CMAKE_ARGS:-} >/dev/null
(cd "$BUILD" && ctest --output-on-failure -L '^layering$')
phase_done build
"$ROOT/scripts/build.sh"
phase_done tests

export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
JOBS="${ZEVO_JOBS:-$(nproc)}"
status=0
ctest --output-on-failure -j "$JOBS" -LE '^fuzz$' "$@" || status=$?
if [ "${ZEVO_FUZZ_CHECK:-1}" != 0 ]; then
  phase_done corpora
  ctest --output-on-failure -j "$JOBS" -L '^fuzz$' "$@" || status=$?
fi
phase_done ""
exit $status
