#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan in their
# own build folder and runs them.
#
#   fuzz/run.sh SECONDS [TARGET...]  fuzz each target (default: all) for SECONDS,
#                                    then print execs/s and total execs per target
#   fuzz/run.sh --corpus             replay every seed corpus once under the sanitizers
#   fuzz/run.sh --build TARGET...    build only these targets (and what they link)
#
# The ordinary build replays the corpora too (ctest -L fuzz), without the
# sanitizers; run the sanitizer replay after changing a parser.
# Environment: ZEVO_FUZZ_BUILD_DIR (default <repo>/build-fuzz), ZEVO_FUZZ_JOBS
# (targets fuzzed at once, default 1), ZEVO_JOBS (compile jobs, default nproc).
# New inputs the fuzzer finds go to <build>/fuzz-work/<target>/, crashes,
# hangs and runaway allocations to <build>/fuzz-work/artifacts/. A finding
# becomes a fix, a regression test in the parser's own tests, and a file in
# corpus/<target>/ so every later run replays it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZEVO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${ZEVO_JOBS:-$(nproc)}"

usage() { sed -n '5,8p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
BUILD_ONLY=
if [ "$1" = --corpus ]; then
  SECONDS_EACH=
elif [ "$1" = --build ]; then
  [ $# -ge 2 ] || usage
  BUILD_ONLY=1
else
  [[ "$1" =~ ^[0-9]+$ ]] || usage
  SECONDS_EACH=$1
fi
shift

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; the libFuzzer targets need clang" >&2
  exit 2
fi

# Every folder but the user interface, the program and the benchmarks, so
# the libraries the parsers link are all there; only the fuzz targets and
# what they link are built.
# The folders are listed in the tier lists set(ZEVO_<TIER>_FOLDERS ...), one
# a line.
ONLY=$(sed -n '/^set(ZEVO_[A-Z]*_FOLDERS$/,/^)/{/^ /p}' "$ROOT/CMakeLists.txt" | tr -d ' ' | grep -v '^#' | grep -vxE 'ui(/.*)?|app|bench' | paste -sd';')
[ -n "$ONLY" ] || { echo "fuzz: no folder list found in $ROOT/CMakeLists.txt" >&2; exit 2; }
source "$ROOT/scripts/ccache-env.sh"
# Warnings are errors here as in the tree's own build: clang warns of what
# GCC does not.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DZEVO_FUZZ=ON -DZEVO_WERROR=ON "-DZEVO_ONLY=$ONLY" >/dev/null
if [ -n "$BUILD_ONLY" ]; then
  exec cmake --build "$BUILD" -j "$JOBS" --target "${@/#/fuzz_}"
fi
cmake --build "$BUILD" -j "$JOBS" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
if [ -z "$SECONDS_EACH" ]; then
  cd "$BUILD"
  exec ctest -L fuzz --output-on-failure -j "$JOBS"
fi

TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for exe in "$BUILD"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] && TARGETS+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi
WORK="$BUILD/fuzz-work"
mkdir -p "$WORK/artifacts"

fuzz_one() {
  local name=$1
  mkdir -p "$WORK/$name"
  # New finds go to the work folder; the seed corpus in the tree stays as it is.
  "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$WORK/artifacts/$name-" \
    "$WORK/$name" "$ROOT/fuzz/corpus/$name" >"$WORK/$name.log" 2>&1 || true
}
export -f fuzz_one
export BUILD WORK ROOT SECONDS_EACH
printf '%s\n' "${TARGETS[@]}" | xargs -P "${ZEVO_FUZZ_JOBS:-1}" -I{} bash -c 'fuzz_one {}'

status=0
printf '%-20s %12s %15s  %s\n' target execs/s "total execs" result
for name in "${TARGETS[@]}"; do
  log="$WORK/$name.log"
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  total=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if grep -qE '^==[0-9]+==ERROR|^SUMMARY: |Test unit written to' "$log"; then
    result="FINDING: see $log"
    status=1
  else
    result=ok
  fi
  printf '%-20s %12s %15s  %s\n' "$name" "${rate:-?}" "${total:-?}" "$result"
done
exit $status
