#!/usr/bin/env bash
# The builds CI makes beside scripts/test.sh's, so that a build type or a
# compiler the tree's own build does not use breaks nothing unseen; warnings
# are errors in both, as in the tree's own build:
#   release  the project's libraries (the target zevo_libraries: not the
#            tests, benchmarks or programs) as Release with the system's
#            GCC, -O3 as a packager builds them, in build-release/
#            ($ZEVO_RELEASE_BUILD_DIR);
#   fuzz     the clang fuzz build of one small target, fuzz_pagesocket,
#            whose libraries are the platform's with the web host
#            (fuzz/run.sh --build), in build-fuzz/.
# Prints how long each phase took, also when one fails.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PHASE=release
source "$ROOT/scripts/phases.sh"

"$ROOT/scripts/deps.sh"
source "$ROOT/scripts/ccache-env.sh"
JOBS="${ZEVO_JOBS:-$(nproc)}"
RELEASE="${ZEVO_RELEASE_BUILD_DIR:-$ROOT/build-release}"
CC=gcc CXX=g++ cmake -S "$ROOT" -B "$RELEASE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_WERROR=ON >/dev/null
cmake --build "$RELEASE" -j "$JOBS" --target zevo_libraries
phase_done fuzz
"$ROOT/fuzz/run.sh" --build pagesocket
phase_done ""
