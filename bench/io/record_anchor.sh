#!/usr/bin/env bash
# The anchor of `bench_media record SECONDS alone`: the programme recording's
# encode of FILE (looped, in real time) by two ffmpeg commands, one after the
# other: the same decode, a round trip through BGRA and the same encoder
# settings; then a plain transcode with those settings. Prints the CPU
# seconds (user + system) of each, to set beside the benchmark's "cpu s"
# line. Run on a quiet machine.
#
#   bench/io/record_anchor.sh FILE SECONDS [THREADS]
#
# THREADS defaults to what the program gives the programme recording's
# encoder on this machine: one and a half threads per processor thread, at
# most 16.
set -euo pipefail
if [[ $# -lt 2 ]]; then
  sed -n '2,14p' "$0" >&2
  exit 2
fi
FILE=$1
SECONDS_RUN=$2
CPUS=$(nproc)
SHARE=$(( CPUS * 3 / 2 ))
THREADS=${3:-$(( SHARE < 16 ? SHARE : 16 ))}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
TIMEFORMAT='%U %S'

# 1920x1080 H.264 Baseline at 8 Mbit/s, AAC 384 kbit/s, fragmented MP4.
record() {
  local name=$1
  shift
  { time ffmpeg -hide_banner -loglevel error -re -stream_loop -1 -i "$FILE" -t "$SECONDS_RUN" "$@" \
      -c:v libx264 -preset veryfast -profile:v baseline -b:v 8000k -maxrate 8000k -bufsize 16000k -g 120 \
      -threads "$THREADS" -pix_fmt yuv420p -c:a aac -b:a 384k -ar 48000 -ac 2 \
      -movflags frag_keyframe+empty_moov+default_base_moof -f mp4 "$OUT/$name.mp4" ; } 2> "$OUT/$name.time"
  tail -n 1 "$OUT/$name.time"
}

read -r BU BS < <(record roundtrip -vf format=bgra,format=yuv420p)
read -r PU PS < <(record plain)
awk -v bu="$BU" -v bs="$BS" -v pu="$PU" -v ps="$PS" -v t="$SECONDS_RUN" -v th="$THREADS" 'BEGIN {
  printf "anchor for %d s (%d threads): through BGRA %.1f cpu s, plain transcode %.1f cpu s\n",
         t, th, bu + bs, pu + ps }'
