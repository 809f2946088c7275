#!/usr/bin/env bash
# HTTP API benchmark: starts a headless zevo on loopback, fills the production
# with 20 colour inputs and measures with wrk (Debian package "wrk"):
#   1. a function call   (default query: Function=PreviewInput&Input=1)
#   2. the state document (/api without a function)
# and prints requests per second with p50 and p99 latency for each.
#
# Usage: bench/api_bench.sh [build-dir]      (default: build)
# Environment: CONNECTIONS (16), THREADS (4), DURATION (10s), INPUTS (20),
#              FUNCTION_QUERY (the query of the function call).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
ZEVO="$BUILD/app/zevo"
CONNECTIONS="${CONNECTIONS:-16}"
THREADS="${THREADS:-4}"
DURATION="${DURATION:-10s}"
INPUTS="${INPUTS:-20}"
FUNCTION_QUERY="${FUNCTION_QUERY:-Function=PreviewInput&Input=1}"

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is missing: apt-get install curl" >&2; exit 1; }
[ -x "$ZEVO" ] || { echo "no zevo at $ZEVO (build first)" >&2; exit 1; }

LOG="$(mktemp)"
cleanup() {
    [ -n "${ZEVO_PID:-}" ] && kill "$ZEVO_PID" 2>/dev/null && wait "$ZEVO_PID" 2>/dev/null
    rm -f "$LOG"
}
trap cleanup EXIT

# Port 0: the server takes a free port and reports it.
QT_QPA_PLATFORM=offscreen "$ZEVO" --api-bind 127.0.0.1 --api-port 0 >"$LOG" 2>&1 &
ZEVO_PID=$!
PORT=""
for _ in $(seq 1 100); do
    PORT="$(sed -n 's/.*HTTP API listening on 127.0.0.1 port \([0-9]*\).*/\1/p' "$LOG" | head -n1)"
    [ -n "$PORT" ] && break
    kill -0 "$ZEVO_PID" 2>/dev/null || { cat "$LOG" >&2; echo "zevo exited" >&2; exit 1; }
    sleep 0.1
done
[ -n "$PORT" ] || { cat "$LOG" >&2; echo "zevo did not report its port" >&2; exit 1; }
BASE="http://127.0.0.1:$PORT"

for i in $(seq 1 "$INPUTS"); do
    curl -sf "$BASE/api?Function=AddInput&Value=Colour%7C$(printf '%02x%02x%02x' $((i * 12)) 80 160)" >/dev/null \
        || { echo "AddInput failed" >&2; exit 1; }
done
COUNT="$(curl -s "$BASE/api" | grep -o '<input key=' | wc -l)"
echo "zevo on port $PORT with $COUNT inputs; $CONNECTIONS connections, $THREADS wrk threads, $DURATION each"

PROBE="$(curl -s -w ' [%{http_code}]' "$BASE/api?$FUNCTION_QUERY")"
echo "function call answer: $PROBE"

run() {
    local label="$1" url="$2" out rps p50 p99
    out="$(wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency "$url")"
    rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
    p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
    p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
    printf '%-16s %10s req/s   p50 %8s   p99 %8s\n' "$label" "$rps" "$p50" "$p99"
    grep -E 'Non-2xx|Socket errors' <<<"$out" || true
}

run "function call" "$BASE/api?$FUNCTION_QUERY"
run "state document" "$BASE/api"
