#!/usr/bin/env bash
# Video list functions over HTTP: starts a headless zevo on loopback, adds a
# video list input of ITEMS entries (a playlist that cycles over FILES short
# 1080p H.264 files made with ffmpeg, so that neighbouring entries are
# different files and every step changes the file that plays), puts it on
# programme and times SelectIndex, NextItem and ListItemEnable on one
# keep-alive connection, CALLS calls each, printing p50, p95 and max in ms.
#
# Usage: bench/api/list_bench.sh [build-dir]      (default: build)
# Environment: ITEMS (10000), FILES (8), CALLS (400).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
ITEMS="${ITEMS:-10000}"
FILES="${FILES:-8}"
CALLS="${CALLS:-400}"

command -v ffmpeg >/dev/null || { echo "ffmpeg is missing: apt-get install ffmpeg" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing: apt-get install python3" >&2; exit 1; }
source "$ROOT/bench/api/headless.sh"
start_headless_zevo --audio-device none

for i in $(seq 1 "$FILES"); do
    ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1920x1080:rate=30,hue=h=$((i * 40))" -t 2 \
        -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$SCRATCH/clip$i.mp4"
done
{
    echo "#EXTM3U"
    for i in $(seq 0 $((ITEMS - 1))); do echo "$SCRATCH/clip$((i % FILES + 1)).mp4"; done
} >"$SCRATCH/list.m3u"

python3 - "$PORT" "$SCRATCH/list.m3u" "$ITEMS" "$CALLS" <<'PY'
import http.client, random, sys, time, urllib.parse
port, playlist, items, calls = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
conn = http.client.HTTPConnection("127.0.0.1", port)
def call(function, **params):
    query = urllib.parse.urlencode(dict(Function=function, **params))
    start = time.perf_counter()
    conn.request("GET", "/api?" + query)
    answer = conn.getresponse()
    body = answer.read()
    elapsed = (time.perf_counter() - start) * 1000
    if answer.status != 200:
        sys.exit(f"{function} {params}: HTTP {answer.status} {body[:200]!r}")
    return elapsed
call("AddInput", Value="VideoList|" + playlist)
call("CutDirect", Input="1")
time.sleep(1.0)
random.seed(1)
def report(name, times):
    times.sort()
    p = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    print(f"{name:15s} {len(times)} calls   p50 {p(0.50):6.2f} ms   p95 {p(0.95):6.2f} ms   max {times[-1]:6.2f} ms")
report("SelectIndex", [call("SelectIndex", Input="1", Value=str(random.randint(1, items))) for _ in range(calls)])
report("NextItem", [call("NextItem", Input="1") for _ in range(calls)])
report("ListItemEnable", [call("ListItemEnable", Input="1", Value=str(random.randint(1, items))) for _ in range(calls)])
PY
