#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through ctest and then
# replays every fuzz corpus on the same build (the CTest label "fuzz"; the
# replay under the sanitizers is fuzz/run.sh --corpus). Arguments go to both
# ctest runs. Prints how long each phase took, also when one fails.
# ZEVO_FUZZ_CHECK=0 skips the corpus replay.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# The phase running now and the lines of those done, printed at the end.
PHASE=build
START=$(date +%s)
TIMES=()
phase_done() {
  local now
  now=$(date +%s)
  TIMES+=("$(printf '%-8s %6d s' "$PHASE" $((now - START)))")
  PHASE=$1
  START=$now
}
report_times() {
  [ -z "$PHASE" ] || phase_done ""
  TIMES[-1]+="${1:+  (stopped)}"
  echo "== phase times"
  printf '   %s\n' "${TIMES[@]}"
}
trap 'report_times ${PHASE:+stopped}' EXIT

"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
phase_done tests

export QT_QPA_PLATFORM=offscreen
cd "${ZEVO_BUILD_DIR:-$ROOT/build}"
JOBS="${ZEVO_JOBS:-$(nproc)}"
status=0
ctest --output-on-failure -j "$JOBS" -LE '^fuzz$' "$@" || status=$?
if [ "${ZEVO_FUZZ_CHECK:-1}" != 0 ]; then
  phase_done corpora
  ctest --output-on-failure -j "$JOBS" -L '^fuzz$' "$@" || status=$?
fi
phase_done ""
exit $status
