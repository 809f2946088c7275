#!/usr/bin/env bash
# HTTP API benchmark: starts a headless zevo on loopback, fills the production
# with 20 colour inputs and measures with wrk (Debian package "wrk"):
#   1. a function call   (default query: Function=PreviewInput&Input=1)
#   2. the state document (/api without a function)
# at each connection count, and prints requests per second with p50 and p99
# latency for each. Then bench/api/api_hold.py holds idle TCP connections and
# half-open HTTP requests open and times a new function call beside them,
# with zevo's memory before and after. Each line also gives the share of the
# machine's CPU time that a hypervisor took during that run ("stolen").
#
# Usage: bench/api/api_bench.sh [build-dir]      (default: build)
# Environment: CONNECTIONS ("16 256"), THREADS (4), DURATION (10s), INPUTS (20),
#              FUNCTION_QUERY (the query of the function call),
#              IDLE_TCP (1000), HALF_OPEN (1000); HOLD=0 skips the holding part.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
CONNECTIONS="${CONNECTIONS:-16 256}"
THREADS="${THREADS:-4}"
DURATION="${DURATION:-10s}"
INPUTS="${INPUTS:-20}"
FUNCTION_QUERY="${FUNCTION_QUERY:-Function=PreviewInput&Input=1}"
HOLD="${HOLD:-1}"

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is missing: apt-get install curl" >&2; exit 1; }
[ "$HOLD" = 0 ] || command -v python3 >/dev/null || { echo "python3 is missing: apt-get install python3" >&2; exit 1; }
source "$ROOT/bench/api/headless.sh"
start_headless_zevo

for i in $(seq 1 "$INPUTS"); do
    curl -sf "$BASE/api?Function=AddInput&Value=Colour%7C$(printf '%02x%02x%02x' $((i * 12)) 80 160)" >/dev/null \
        || { echo "AddInput failed" >&2; exit 1; }
done
COUNT="$(curl -s "$BASE/api" | grep -o '<input key=' | wc -l)"
echo "zevo on port $PORT with $COUNT inputs; $THREADS wrk threads, $DURATION each; load $(cut -d' ' -f1-3 /proc/loadavg)"

PROBE="$(curl -s -w ' [%{http_code}]' "$BASE/api?$FUNCTION_QUERY")"
echo "function call answer: $PROBE"

# The machine's CPU ticks: "<stolen by the hypervisor> <all>" (first line
# of /proc/stat: cpu user nice system idle iowait irq softirq steal ...).
cpu_ticks() {
    awk '$1 == "cpu" {print $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9; exit}' /proc/stat
}

run() {
    local label="$1" connections="$2" url="$3" out rps p50 p99 before after stolen
    before="$(cpu_ticks)"
    out="$(wrk -t"$THREADS" -c"$connections" -d"$DURATION" --latency "$url")"
    after="$(cpu_ticks)"
    rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
    p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
    p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
    # The share of the machine's CPU time the hypervisor took meanwhile.
    stolen="$(awk -v b="$before" -v a="$after" 'BEGIN {
        split(b, x, " "); split(a, y, " "); t = y[2] - x[2];
        printf "%.0f", (t > 0 ? 100 * (y[1] - x[1]) / t : 0) }')"
    printf '%-16s %5s conns %10s req/s   p50 %8s   p99 %8s   CPU stolen %3s %%\n' \
        "$label" "$connections" "$rps" "$p50" "$p99" "$stolen"
    grep -E 'Non-2xx|Socket errors' <<<"$out" || true
}

for connections in $CONNECTIONS; do
    run "function call" "$connections" "$BASE/api?$FUNCTION_QUERY"
    run "state document" "$connections" "$BASE/api"
done

if [ "$HOLD" != 0 ]; then
    [ -n "$TCP_PORT" ] || { echo "zevo did not report its TCP API port" >&2; exit 1; }
    python3 "$ROOT/bench/api/api_hold.py" --pid "$ZEVO_PID" --http-port "$PORT" --tcp-port "$TCP_PORT" \
        --idle-tcp "${IDLE_TCP:-1000}" --half-open "${HALF_OPEN:-1000}" --query "$FUNCTION_QUERY"
fi
