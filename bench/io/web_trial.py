#!/usr/bin/python3
"""The web engine's start, measured in the whole program: what it costs
start-up, and whether a first web page added on air still holds the
programme.

  web_trial.py startup BUILD [--runs N] [--binary PATH ...] [--ports P] [--quiet LOAD]
  web_trial.py onair BUILD [--runs N] [--binary PATH ...] [--ports P] [--seconds S] [--quiet LOAD]
                  [--browser-first]

Each run starts one zevo (CPU renderer, a home of its own) under the X
server of DISPLAY, or under one of its own (Xvfb, 1920x1080) when DISPLAY
is not set. With several --binary paths (relative to BUILD; default
app/zevo) the runs take them in turn, so that two builds are measured side
by side under the same load.

startup: the time from the log's start line to its "Status: API" line,
which start-up writes once the main window is shown (the program's own
start-up log); the time from launch until the HTTP API answers; 10 s after
launch, the peak resident memory of the program's process (VmHWM) and the
proportional memory (Pss) of its whole process tree, the web engine's
processes included.

onair: a clip that changes every picture (testsrc2 at the production's
59.94) loops on programme while the programme is recorded (MP4) and
streamed over RTMP to an ffmpeg receiver on loopback; after S seconds a
video call input is added, S seconds later a Browser input with a moving
page served on loopback (--browser-first: the other way round), and S seconds after that both outputs stop.
Reported: the recording log's SourceRepeats and SourceSkips, the
recording's repeated pictures read back (consecutive identical frames),
the stream's longest time-stamp gap (ffprobe of what the receiver wrote)
and where its gaps over 25 ms lie against the times the two inputs were
added, and the "GUI thread held" lines of the log. Goal: no repeated picture and
no gap over 50 ms.

Every run prints the machine's load (/proc/loadavg, as uptime shows it);
with --quiet LOAD each run first waits until the 1-minute load is below
LOAD (at most 10 minutes), for a machine that others share.
Needs ffmpeg, ffprobe and Xvfb (scripts/deps.sh installs them).
"""
import argparse
import glob
import http.server
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from datetime import datetime

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import call_trial as ct  # noqa: E402

PAGE = b"""<!doctype html><html><head><style>html,body{margin:0;background:#123}
#box{position:absolute;top:40%;left:0;width:200px;height:200px;background:linear-gradient(45deg,#f00,#00f);
animation:move 2s linear infinite alternate}
@keyframes move{from{transform:translateX(0)}to{transform:translateX(1600px)}}</style></head>
<body><div id=box></div></body></html>"""


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def app_log(zevo):
    found = sorted(glob.glob(os.path.join(zevo.home, "data", "ZEVO", "ZEVO", "logs", "ZEVO-*.log")))
    if not found:
        return []
    with open(found[-1], errors="replace") as f:
        return f.read().splitlines()


def stamp_of(line):
    try:
        return datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
    except ValueError:
        return None


def startup_ms(lines):
    start = next((stamp_of(l) for l in lines if "[Start]" in l), None)
    ready = next((stamp_of(l) for l in lines if "Status: API" in l), None)
    if not start or not ready:
        return None
    return (ready - start).total_seconds() * 1000


def start_zevo(args, binary, scratch, display, name):
    zevo = ct.Zevo(args.build, name, scratch, display, {}, binary=binary)
    launched = time.time()
    zevo.wait_ready(120)
    return zevo, (time.time() - launched) * 1000


def run_startup(args, binary, scratch, display, n):
    zevo, api_ms = start_zevo(args, binary, scratch, display, f"start{n}")
    try:
        end = time.time() + 60
        while time.time() < end and startup_ms(app_log(zevo)) is None:
            time.sleep(0.2)
        time.sleep(max(0.0, 10 - api_ms / 1000))
        pids = ct.tree_pids(zevo.process.pid)
        hwm = status_kb(zevo.process.pid, "VmHWM")
        pss = sum(pss_kb(p) for p in pids)
        log_ms = startup_ms(app_log(zevo))
    finally:
        zevo.stop()
    return dict(log_ms=log_ms, api_ms=api_ms, hwm_mb=hwm / 1024, pss_mb=pss / 1024, processes=len(pids))


def clip_path(scratch):
    clip = os.path.join(scratch, "clip.mp4")
    if not os.path.exists(clip):
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=60000/1001",
                        "-t", "120", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", clip], check=True)
    return clip


def serve_page(port, folder):
    with open(os.path.join(folder, "page.html"), "wb") as f:
        f.write(PAGE)

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=folder, **k)

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stream_gaps(path):
    """The longest time-stamp gap (ms), the frame count, and every gap of
    more than 1.5 intervals as (stream time s, gap ms)."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=dts_time",
                          "-of", "csv=p=0", path], capture_output=True, text=True).stdout.split()
    times = [float(t) for t in out if t not in ("", "N/A")]
    gaps = [(a, (b - a) * 1000) for a, b in zip(times, times[1:])]
    longest = max((g for _, g in gaps), default=float("nan"))
    return longest, len(times), [(t, g) for t, g in gaps if g > 25]


def repeated_pictures(path):
    out = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-f", "framemd5", "-"],
                         capture_output=True, text=True).stdout.splitlines()
    hashes = [l.split(",")[-1].strip() for l in out if l and not l.startswith("#")]
    return sum(1 for a, b in zip(hashes, hashes[1:]) if a == b), len(hashes)


def footer_value(text, key):
    m = re.search(rf"{key}: (\d+)", text)
    return int(m.group(1)) if m else None


def run_onair(args, binary, scratch, display, n):
    clip = clip_path(scratch)
    page_port, rtmp_port = ct.free_port(), ct.free_port()
    folder = os.path.join(scratch, f"onair{n}-page")
    os.makedirs(folder, exist_ok=True)
    server = serve_page(page_port, folder)
    received = os.path.join(scratch, f"onair{n}-stream.flv")
    receiver = subprocess.Popen(["ffmpeg", "-v", "error", "-listen", "1", "-i", f"rtmp://127.0.0.1:{rtmp_port}/live/trial",
                                 "-c", "copy", "-f", "flv", received], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    zevo, _ = start_zevo(args, binary, scratch, display, f"onair{n}")
    result = {}
    try:
        for answer in (zevo.api("AddInput", Value="Video|" + clip), time.sleep(2), zevo.api("LoopOn", Input="1"),
                       zevo.api("Play", Input="1"), zevo.api("ActiveInput", Input="1"),
                       zevo.api("StreamingSetURL", Value=f"0,rtmp://127.0.0.1:{rtmp_port}/live"),
                       zevo.api("StreamingSetKey", Value="0,trial"), time.sleep(1),
                       zevo.api("StartRecording"), zevo.api("StartStreaming", Value="0")):
            if answer and answer[:1].isdigit() and not answer.startswith("2"):
                print(f"  {answer.strip()[:200]}")
        streaming = time.time()
        time.sleep(args.seconds)
        mark = len(app_log(zevo))
        additions = [("call_at", "VideoCall|Password=trial1234|VideoSource=Output1"),
                     ("browser_at", f"Browser|http://127.0.0.1:{page_port}/page.html")]
        for key, value in additions[::-1] if args.browser_first else additions:
            result[key] = time.time() - streaming
            zevo.api("AddInput", Value=value)
            time.sleep(args.seconds)
        zevo.api("StopStreaming", Value="0")
        zevo.api("StopRecording")
        logs = []
        end = time.time() + 30
        while time.time() < end:
            logs = [p for p in glob.glob(os.path.join(zevo.home, "**", "logs", "*.log"), recursive=True)
                    if "/ZEVO/ZEVO/logs/" not in p]
            texts = [open(p, errors="replace").read() for p in logs]
            if any("SourceRepeats" in t for t in texts):
                break
            time.sleep(0.5)
        footer = "\n".join(open(p, errors="replace").read() for p in logs)
        result["repeats"] = footer_value(footer, "SourceRepeats")
        result["skips"] = footer_value(footer, "SourceSkips")
        result["dropped"] = footer_value(footer, "DroppedFrames")
        held = [l for l in app_log(zevo)[mark:] if "GUI thread held" in l]
        result["held"] = [re.sub(r"^.*GUI thread held ", "", l)[:110] for l in held]
        recordings = [p for p in glob.glob(os.path.join(zevo.home, "**", "*.mp4"), recursive=True)]
    finally:
        zevo.stop()
        server.shutdown()
        try:
            receiver.wait(15)
        except subprocess.TimeoutExpired:
            receiver.terminate()
            receiver.wait()
    result["gap_ms"], result["stream_frames"], result["gaps"] = stream_gaps(received)
    if recordings:
        result["file_repeats"], result["file_frames"] = repeated_pictures(max(recordings, key=os.path.getsize))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["startup", "onair"])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--binary", action="append", help="the program, relative to BUILD (default app/zevo)")
    parser.add_argument("--seconds", type=int, default=8)
    parser.add_argument("--ports", type=int, default=0, help="take the ports from this one up")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder (logs)")
    parser.add_argument("--browser-first", action="store_true", help="onair: the Browser input first, then the call")
    parser.add_argument("--quiet", type=float, default=0,
                        help="before each run wait (at most 10 min) until the 1-minute load is below this")
    args = parser.parse_args()
    ct.NEXT_PORT[0] = args.ports
    args.build = os.path.abspath(args.build)
    binaries = args.binary or ["app/zevo"]
    scratch = tempfile.mkdtemp(prefix="web-trial-")
    xvfb = None
    display = os.environ.get("DISPLAY")
    if not display:
        xvfb, display = ct.start_xvfb()
    results = {b: [] for b in binaries}
    try:
        for n in range(args.runs * len(binaries)):
            binary = binaries[n % len(binaries)]
            end = time.time() + 600
            while args.quiet and time.time() < end and float(loadavg().split()[0]) >= args.quiet:
                time.sleep(5)
            load = loadavg()
            if args.mode == "startup":
                r = run_startup(args, binary, scratch, display, n)
                def ms(value):
                    return "?" if value is None else f"{value:.0f}"
                print(f"{binary} run {n // len(binaries) + 1} (load {load}): start-up {ms(r['log_ms'])} ms by the log, "
                      f"API after {ms(r['api_ms'])} ms; VmHWM {ms(r['hwm_mb'])} MB, Pss of {r['processes']} "
                      f"processes {ms(r['pss_mb'])} MB", flush=True)
            else:
                r = run_onair(args, binary, scratch, display, n)
                print(f"{binary} run {n // len(binaries) + 1} (load {load}): SourceRepeats {r.get('repeats')}, "
                      f"SourceSkips {r.get('skips')}, DroppedFrames {r.get('dropped')}; repeated pictures in the file "
                      f"{r.get('file_repeats')} of {r.get('file_frames')}; longest stream gap {r['gap_ms']:.1f} ms "
                      f"({r['stream_frames']} frames)", flush=True)
                gaps = r["gaps"]
                print(f"    call added at {r['call_at']:.1f} s, Browser at {r['browser_at']:.1f} s of the stream; "
                      f"{len(gaps)} gaps over 25 ms" + (": " + ", ".join(f"{g:.0f} ms at {t:.2f} s" for t, g in gaps[:12])
                                                       + (" ..." if len(gaps) > 12 else "") if gaps else ""))
                held = r["held"]
                waited = [line for line in held if "the frame clock waited" in line]
                print(f"    GUI thread held over 16 ms {len(held)} times, {len(waited)} of them with the clock waiting"
                      + ("; longest: " + max(held, key=lambda l: float(l.split(" ms")[0])) if held else ""))
            results[binary].append(r)
        if args.mode == "startup":
            for binary, rs in results.items():
                med = lambda key: statistics.median([r[key] for r in rs if r[key] is not None])
                print(f"{binary}: median start-up {med('log_ms'):.0f} ms by the log, API after {med('api_ms'):.0f} ms, "
                      f"VmHWM {med('hwm_mb'):.0f} MB, tree Pss {med('pss_mb'):.0f} MB")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        if args.keep:
            print("kept", scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
