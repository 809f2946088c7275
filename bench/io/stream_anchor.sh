#!/usr/bin/env bash
# The anchor of `bench_media stream FILE SECONDS`: two ffmpeg processes that
# decode FILE in real time and encode what the programme recording and
# stream 1 encode there, with the same encoder settings, side by side for
# SECONDS; the stream goes to an RTMP receiver on loopback. Prints the CPU
# seconds (user + system) of each process and their sum, to set beside the
# benchmark's "cpu s" line. Run the two one after the other on a quiet
# machine.
#
#   bench/io/stream_anchor.sh FILE SECONDS [RECORDING_THREADS STREAM_THREADS]
#
# The thread counts default to what the program gives the two encoders on
# this machine: the programme recording opens first and takes one and a half
# threads per processor thread, at most 16; the live stream then takes at
# most a tenth of a second of pictures (6 at 59.94).
set -euo pipefail
if [[ $# -lt 2 ]]; then
  sed -n '2,15p' "$0" >&2
  exit 2
fi
FILE=$1
SECONDS_RUN=$2
CPUS=$(nproc)
SHARE=$(( CPUS * 3 / 2 ))
REC_THREADS=${3:-$(( SHARE < 16 ? SHARE : 16 ))}
STREAM_SHARE=$(( SHARE / 2 ))
STREAM_THREADS=${4:-$(( STREAM_SHARE < 6 ? STREAM_SHARE : 6 ))}
OUT=$(mktemp -d)
trap 'kill "${RECEIVER:-}" 2>/dev/null || true; rm -rf "$OUT"' EXIT
PORT=$(( 20000 + RANDOM % 20000 ))
TIMEFORMAT='%U %S'

ffmpeg -hide_banner -loglevel quiet -listen 1 -i "rtmp://127.0.0.1:$PORT/live/anchor" -c copy -f null - &
RECEIVER=$!
sleep 1

# The programme recording: 1920x1080 H.264 Baseline at 8 Mbit/s, AAC
# 384 kbit/s, fragmented MP4.
( time ffmpeg -hide_banner -loglevel error -re -stream_loop -1 -i "$FILE" -t "$SECONDS_RUN" \
    -c:v libx264 -preset veryfast -profile:v baseline -b:v 8000k -maxrate 8000k -bufsize 16000k -g 120 \
    -threads "$REC_THREADS" -pix_fmt yuv420p -c:a aac -b:a 384k -ar 48000 -ac 2 \
    -movflags frag_keyframe+empty_moov+default_base_moof -f mp4 "$OUT/recording.mp4" ) 2> "$OUT/recording.time" &
RECORDING=$!
# Stream 1: scaled to 1280x720 (bilinear), H.264 Baseline at 2.5 Mbit/s with
# the live tuning on frame threads, AAC 128 kbit/s, FLV over RTMP.
( time ffmpeg -hide_banner -loglevel error -re -stream_loop -1 -i "$FILE" -t "$SECONDS_RUN" \
    -vf scale=1280:720:flags=bilinear -c:v libx264 -preset veryfast -tune zerolatency \
    -x264-params sliced-threads=0 -profile:v baseline -b:v 2500k -maxrate 2500k -bufsize 5000k -g 120 \
    -threads "$STREAM_THREADS" -pix_fmt yuv420p -c:a aac -b:a 128k -ar 48000 -ac 2 \
    -f flv "rtmp://127.0.0.1:$PORT/live/anchor" ) 2> "$OUT/stream.time" &
STREAM=$!
wait "$RECORDING" "$STREAM"

read -r RU RS < <(tail -n 1 "$OUT/recording.time")
read -r SU SS < <(tail -n 1 "$OUT/stream.time")
awk -v ru="$RU" -v rs="$RS" -v su="$SU" -v ss="$SS" -v t="$SECONDS_RUN" -v rt="$REC_THREADS" -v st="$STREAM_THREADS" 'BEGIN {
  rec = ru + rs; str = su + ss;
  printf "anchor for %d s: recording %.1f cpu s (%d threads), stream %.1f cpu s (%d threads), both %.1f cpu s (%.2f cores)\n",
         t, rec, rt, str, st, rec + str, (rec + str) / t }'
