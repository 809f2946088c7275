# Sourced by the scripts that print how long each of their phases took,
# also when one fails: set PHASE to the first phase's name before sourcing,
# call phase_done NEXT when a phase ends (NEXT "" after the last one); the
# times are printed when the script exits.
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
