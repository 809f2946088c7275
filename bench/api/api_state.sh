#!/usr/bin/env bash
# A fixed production made over the HTTP API of a headless zevo, kept as the
# state document and the saved preset, so that two builds (one before a
# change that should not change behaviour, one after) can be compared byte
# for byte:
#   bench/api/api_state.sh OLD_BUILD old && bench/api/api_state.sh NEW_BUILD new
#   cmp old/state.xml new/state.xml && cmp old/preset.xml new/preset.xml
# The production: two colour inputs and a title, a cut and a fade, the
# title's text set, a second text field by name, a comments input (chat
# mode, a filter and banned words, a property changed), a video call input
# (a password of its own, a bandwidth and a return source changed), a preset
# saved; the state document is read after the fade has ended. The call's
# guest server listens on ZEVO_CALL_PORT (default 20802), so that its
# addresses are the same from run to run. What differs between two runs
# of one build is written in a fixed form: the input keys (drawn at random)
# as key-1, key-2, ... in the order they first appear, the scratch folder
# as SCRATCH; the files as they came are kept beside (*.raw.xml).
#
# Usage: bench/api/api_state.sh BUILD OUT      (writes OUT/state.xml, OUT/preset.xml,
#                                               OUT/answers.txt: every call's answer)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:?build folder}" && pwd)"
OUT="${2:?output folder}"
command -v curl >/dev/null || { echo "curl is missing: apt-get install curl" >&2; exit 1; }
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
source "$ROOT/bench/api/headless.sh"
start_headless_zevo --call-port "${ZEVO_CALL_PORT:-20802}"

call() {
    printf '%s -> ' "$1" >>"$OUT/answers.txt"
    curl -s -w ' [%{http_code}]\n' "$BASE/api?$1" >>"$OUT/answers.txt"
}

: >"$OUT/answers.txt"
call "Function=AddInput&Value=Colour%7C2060c0"
call "Function=AddInput&Value=Colour%7Cc02060"
call "Function=AddInput&Value=Title%7Ctolv.lowerthird.blue"
call "Function=PreviewInput&Input=2"
call "Function=Cut"
call "Function=PreviewInput&Input=3"
call "Function=Fade&Duration=300"
call "Function=SetText&Input=3&Value=Evening%20news"
call "Function=SetText&Input=3&SelectedName=Title.Text&Value=Live%20from%20the%20studio"
call "Function=SetInputName&Input=1&Value=Backdrop"
call "Function=AddInput&Value=Comments%7CMode=Chat%7CDestination=2%7CFilter=Major%7CBanned=spam;scam%7CLines=6"
call "Function=SetCommentProperty&Input=4&Value=Delay,3"
call "Function=AddInput&Value=VideoCall%7CPassword=Studio2024%7CBandwidth=High"
call "Function=VideoCallAudioSource&Input=5&Value=Headphones"
call "Function=SetCallProperty&Input=5&Value=LowLatency,True"
sleep 1.5
call "Function=SavePreset&Value=$SCRATCH/production.zevo"
curl -s "$BASE/api" >"$OUT/state.raw.xml"
preset="$(ls "$SCRATCH"/production.zevo* 2>/dev/null | head -n1)"
[ -n "$preset" ] || { cat "$OUT/answers.txt" >&2; echo "no preset was saved" >&2; exit 1; }
cp "$preset" "$OUT/preset.raw.xml"
# One numbering of the keys over both files, the state document first.
OUT="$OUT" SCRATCH="$SCRATCH" perl -e '
    my (%key, $n);
    for my $name ("state", "preset") {
        open(my $in, "<", "$ENV{OUT}/$name.raw.xml") or die;
        my $text = do { local $/; <$in> };
        $text =~ s/\Q$ENV{SCRATCH}\E/SCRATCH/g;
        $text =~ s/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})/$key{$1} \/\/= "key-" . ++$n/ge;
        open(my $out, ">", "$ENV{OUT}/$name.xml") or die;
        print $out $text;
    }'
echo "$OUT: state.xml $(wc -c <"$OUT/state.xml") bytes, preset.xml $(wc -c <"$OUT/preset.xml") bytes"
