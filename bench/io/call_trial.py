#!/usr/bin/python3
"""Calls with real peers, measured: a headless Chromium guest joining a call
input of zevo, or two copies of zevo calling each other in Connect mode.

  call_trial.py guest BUILD [--seconds N] [--stamp] [--preset NAME] [--ports P]
  call_trial.py connect BUILD [--seconds N] [--preset NAME] [--ports P]
  call_trial.py camera BUILD [--settle S] [--seconds N] [--baseline B] [--sync] [--cpus 5-9] [--out DIR] [--ports P]
  call_trial.py programmes BUILD [--settle S] [--seconds N] [--direction both|BtoA|AtoB] [--cpus 5-9] [--out DIR]

camera and programmes measure a call on air, programme output included
(call_onair.py, as root: each zevo headless in a mount namespace of its
own with a private /dev/shm, its virtual output read there). camera: a
headless Chromium guest whose camera is a 1280x720 30 fps canvas carrying
its page's clock and a picture counter joins a call input on programme;
after S s (default 20) it measures for N s: camera to programme output
(median, p90), camera to the host page's presentation and the hand-over
from there to the programme output (in ms and programme frames), the host
page's receive buffer a frame every second from the join on (its getStats
through its web engine's DevTools, with the legacy statistics' parts of
the buffer's target where the engine has them), the pictures sent,
presented in the host page, shown on the programme and lost, the
programme frames the virtual output did not write, zevo's own call line,
the guest's outgoing picture, the return picture sent against decoded by
the guest, and zevo's process tree's CPU (with --baseline B, B s without
the call first). With --sync the guest's camera also shows a white square
on three pictures every second, and its sound is a 1 kHz tone that beeps
for 100 ms from the first of them; the window is recorded (StartRecording,
the programme recording's default MP4) and read back with ffmpeg: each
flash's first picture against its beep's first millisecond, sound minus
picture on the programme (median, p10, p90: lip sync). programmes: two zevo copies in Connect mode, each
playing a numbered clip; programme to programme each way in turn, the
clip pictures lost, the receiving host page's buffer. --cpus pins every
process to those cores. Each figure is printed with the machine's load;
the measurements (JSON, the frames read, the logs) stay in DIR.

Everything runs on loopback under an X server of its own (Xvfb, 1920x1080),
each zevo with a home of its own and the CPU renderer; the ports are free
ones the system gives, or with --ports P the ones from P up (each zevo's
API, TCP API and guest server ports, the guest's DevTools port), for a
machine where each user keeps to a range.
Each zevo shows a moving test clip (made with ffmpeg) on its programme, the
call's return picture. The guest is Chromium with its made-up camera
(1280x720 at 30 fps; --stamp: the guest page's time-stamp picture instead,
and zevo's time stamps in its return pictures, for the delays).

First the production runs without the call for N seconds (the CPU of zevo's
process tree then is the baseline), then with it: once the call is
connected and has settled for 10 s, N seconds are measured. The report
gives, a second at a time and as medians: the guest's WebRTC statistics
(getStats over DevTools: inbound and outbound video frames per second and
size), each call's statistics line of zevo ("page N fps", its delay in
time-stamp mode), the CPU of each zevo's process tree (its web engine's
processes included) against the baseline, and the machine's load. A
screenshot of each main window, without and with the call
(shot-<name>-base.png, shot-<name>.png in the current folder), shows its
status bar's frame clock; --hold keeps the call up for a look of one's own.

Needs chromium, ffmpeg, Xvfb, imagemagick's import and python3-websockets
(scripts/deps.sh installs them).
"""
import argparse
import asyncio
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

import websockets

PASSWORD = "trial1234"
VERBOSE = False


NEXT_PORT = [0]


def free_port():
    """The next port of the --ports range, else one the system gives."""
    if NEXT_PORT[0]:
        NEXT_PORT[0] += 1
        return NEXT_PORT[0] - 1
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def tree_ticks(root):
    """CPU time in seconds (user + system) of root and every process below it."""
    total = 0
    for pid in tree_pids(root):
        try:
            with open(f"/proc/{pid}/stat") as f:
                line = f.read()
        except OSError:
            continue
        fields = line[line.rindex(")") + 2:].split()
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def tree_pids(root):
    """root and every process below it."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    line = f.read()
            except OSError:
                continue
            parents[int(entry)] = int(line[line.rindex(")") + 2:].split()[1])
    out = []
    for pid in parents:
        p = pid
        for _ in range(16):
            if p == root:
                out.append(pid)
                break
            p = parents.get(p, 0)
            if p <= 1:
                break
    return out


def tree_threads(root):
    """CPU ticks of every thread of root and the processes below it, by
    process and thread name."""
    out = {}
    for pid in tree_pids(root):
        try:
            with open(f"/proc/{pid}/stat") as f:
                line = f.read()
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        name = line[line.index("(") + 1:line.rindex(")")]
        for tid in tasks:
            try:
                with open(f"/proc/{pid}/task/{tid}/stat") as f:
                    line = f.read()
            except OSError:
                continue
            fields = line[line.rindex(")") + 2:].split()
            key = (pid, name, line[line.index("(") + 1:line.rindex(")")])
            out[key] = out.get(key, 0) + int(fields[11]) + int(fields[12])
    return out


class Zevo:
    def __init__(self, build, name, scratch, display, env, binary="app/zevo"):
        self.name = name
        self.home = os.path.join(scratch, name)
        os.makedirs(self.home, exist_ok=True)
        self.api_port = free_port()
        self.tcp_port = free_port() if NEXT_PORT[0] else 0
        self.call_port = free_port()
        self.log_path = os.path.join(scratch, name + ".log")
        environment = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.home + "/config",
                           XDG_DATA_HOME=self.home + "/data", DISPLAY=display, **env)
        environment.pop("QT_QPA_PLATFORM", None)
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [os.path.join(build, binary), "--new-instance", "--renderer", "cpu",
             "--api-bind", "127.0.0.1", "--api-port", str(self.api_port), "--tcp-port", str(self.tcp_port),
             "--call-port", str(self.call_port)],
            env=environment, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)

    def api(self, function=None, **params):
        """The API's answer to a function call (its state document without one)."""
        query = urllib.parse.urlencode(dict(Function=function, **params) if function else {},
                                       quote_via=urllib.parse.quote)
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.api_port}/api/?{query}", timeout=10) as reply:
                return reply.read().decode("utf-8", "replace")
        except urllib.error.HTTPError as error:
            return f"{error.code} {error.read().decode('utf-8', 'replace')}"

    def wait_ready(self, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.name} ended; see {self.log_path}")
            try:
                self.api()
                return
            except OSError:
                time.sleep(0.5)
        raise RuntimeError(f"{self.name}: no API after {seconds} s")

    def lines(self):
        with open(self.log_path, errors="replace") as f:
            return f.read().splitlines()

    def cpu(self):
        return tree_ticks(self.process.pid)

    def threads(self):
        return tree_threads(self.process.pid)

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.log.close()


CALL_LINE = re.compile(r"Call (\d+) (\w+): (.*?) \| page ([\d.]+) fps \| guest audio (\d+) frames \| "
                       r"latency guest->here (-?\d+) ms \| (.*?) \| (.*?) \| (.*?) rtt (-?\d+)(?: \| replaced: page (\d+), return (\d+))?")


def call_lines(zevo, since):
    out = []
    for line in zevo.lines()[since:]:
        m = CALL_LINE.search(line)
        if m:
            out.append(dict(state=m.group(2), page_fps=float(m.group(4)), latency=int(m.group(6)),
                            video=m.group(7), route=m.group(9), replaced=(m.group(11), m.group(12))))
    return out


PC_WATCH = """(function(){var O=window.RTCPeerConnection;window.__pcs=[];
window.RTCPeerConnection=function(c){var pc=new O(c);window.__pcs.push(pc);return pc;};
window.RTCPeerConnection.prototype=O.prototype;})();"""

STATS = """(async function(){var pcs=window.__pcs||[];var pc=pcs[pcs.length-1];if(!pc)return 'null';
var r=await pc.getStats();var o={};r.forEach(function(s){
if(s.type==='inbound-rtp'&&s.kind==='video')o.in={fps:s.framesPerSecond||0,w:s.frameWidth||0,h:s.frameHeight||0};
if(s.type==='outbound-rtp'&&s.kind==='video')o.out={fps:s.framesPerSecond||0,w:s.frameWidth||0,h:s.frameHeight||0,
limit:s.qualityLimitationReason||''};});o.state=pc.connectionState;return JSON.stringify(o);})()"""


class Guest:
    def __init__(self, scratch, url):
        self.port = free_port()
        self.url = url
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--use-fake-ui-for-media-stream",
             "--use-fake-device-for-media-stream=fps=30", "--autoplay-policy=no-user-gesture-required",
             f"--remote-debugging-port={self.port}", f"--user-data-dir={scratch}/chromium", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.socket = None
        self.next_id = 0

    async def call(self, method, **params):
        self.next_id += 1
        await self.socket.send(json.dumps(dict(id=self.next_id, method=method, params=params)))
        while True:
            answer = json.loads(await self.socket.recv())
            if answer.get("id") == self.next_id:
                return answer.get("result", {})

    async def open(self):
        for _ in range(100):
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json", timeout=2) as reply:
                    pages = [t for t in json.loads(reply.read()) if t.get("type") == "page"]
                if pages:
                    break
            except OSError:
                pass
            await asyncio.sleep(0.2)
        self.socket = await websockets.connect(pages[0]["webSocketDebuggerUrl"], max_size=None)
        await self.call("Page.enable")
        await self.call("Page.addScriptToEvaluateOnNewDocument", source=PC_WATCH)
        await self.call("Page.navigate", url=self.url)

    async def stats(self):
        result = await self.call("Runtime.evaluate", expression=STATS, awaitPromise=True, returnByValue=True)
        value = result.get("result", {}).get("value")
        return json.loads(value) if value and value != "null" else None

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)


def start_xvfb():
    for n in range(380, 480):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            process = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return process, f":{n}"
                time.sleep(0.1)
            process.kill()
    raise RuntimeError("no free X display")


def make_clip(scratch):
    clip = os.path.join(scratch, "clip.mp4")
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "60",
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", clip], check=True)
    return clip


def show_clip(zevo, clip):
    """The clip added as an input of its own (a new production has inputs before it), looping on programme."""
    answers = [zevo.api("AddInput", Value="Video|" + clip)]
    time.sleep(2)
    numbers = [int(dict(re.findall(r'(\w+)="([^"]*)"', m.group(1))).get("number", 0))
               for m in re.finditer(r"<input ([^>]*)>", zevo.api()) if 'type="Video"' in m.group(1)]
    number = str(max(numbers)) if numbers else "1"
    answers += [zevo.api("LoopOn", Input=number), zevo.api("Play", Input=number), zevo.api("ActiveInput", Input=number)]
    for answer in answers:
        if answer and answer[:1].isdigit() and not answer.startswith("2"):
            print(f"{zevo.name}: {answer.strip()[:200]}")


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def median(values):
    return statistics.median(values) if values else float("nan")


async def measure(seconds, zevos, guest):
    """Samples once a second for `seconds`: guest statistics, CPU, load."""
    samples = []
    threads0 = {z.name: z.threads() for z in zevos}
    cpu0 = {z.name: z.cpu() for z in zevos}
    t0 = time.time()
    for _ in range(seconds):
        await asyncio.sleep(1)
        sample = dict(load=load())
        if guest:
            sample["guest"] = await guest.stats()
        samples.append(sample)
    wall = time.time() - t0
    cpu = {z.name: (z.cpu() - cpu0[z.name]) / wall for z in zevos}
    if VERBOSE:
        hz = os.sysconf("SC_CLK_TCK")
        for z in zevos:
            now = z.threads()
            busy = sorted(((t - threads0[z.name].get(k, 0)) / hz / wall, k) for k, t in now.items())
            print(f"  {z.name} busiest threads:", ", ".join(f"{k[1]}[{k[0]}]/{k[2]} {c:.2f}" for c, k in busy[-12:][::-1]))
    return samples, cpu


def screenshot(display, zevo, suffix=""):
    """The main window of zevo raised over the others, the whole screen taken."""
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(zevo.process.pid), "--name", "."],
                           env=env, capture_output=True, text=True).stdout.split()
    if found:
        biggest = max(found, key=lambda w: int(re.search(r"Geometry: (\d+)x(\d+)", subprocess.run(
            ["xdotool", "getwindowgeometry", w], env=env, capture_output=True, text=True).stdout or "Geometry: 0x0")
            .group(1)))
        subprocess.run(["xdotool", "windowraise", biggest], env=env, check=False)
        time.sleep(1)
    subprocess.run(["import", "-display", display, "-window", "root", f"shot-{zevo.name}{suffix}.png"], check=False)


async def trial(args):
    scratch = tempfile.mkdtemp(prefix="call-trial-")
    xvfb, display = start_xvfb()
    zevos, guest = [], None
    stamp = args.mode == "guest" and args.stamp or args.mode == "connect"
    env = {"TOLV_CALL_STAMP": "1"} if stamp else {}
    try:
        clip = make_clip(scratch)
        names = ["host"] if args.mode == "guest" else ["host", "caller"]
        for name in names:
            zevos.append(Zevo(args.build, name, scratch, display, env))
        for z in zevos:
            z.wait_ready()
            show_clip(z, clip)
        await asyncio.sleep(10)
        base_samples, base_cpu = await measure(args.seconds, zevos, None)
        for z in zevos:
            screenshot(display, z, "-base")
        print(f"without the call: CPU {', '.join(f'{n} {c:.2f}' for n, c in base_cpu.items())} cores, "
              f"load {median([s['load'] for s in base_samples]):.1f}")

        host = zevos[0]
        host.api("AddInput", Value=f"VideoCall|Password={PASSWORD}|VideoSource=Output1|Bandwidth={args.preset}"
                                   f"|DebugLogging=True")
        if args.mode == "guest":
            query = urllib.parse.urlencode(dict(p=PASSWORD, name="Guest", autojoin="1", **({"stamp": "1"} if args.stamp else {})))
            guest = Guest(scratch, f"http://127.0.0.1:{host.call_port}/?{query}")
            await guest.open()
        else:
            zevos[1].api("AddInput", Value=f"VideoCall|Connect|Address=127.0.0.1:{host.call_port}|Password={PASSWORD}"
                                           f"|Name=Caller|VideoSource=Output1|Bandwidth={args.preset}|DebugLogging=True")
        end = time.time() + 90
        while time.time() < end and not all(any(l["state"] == "Connected" for l in call_lines(z, 0)) for z in zevos):
            await asyncio.sleep(1)
        if not all(any(l["state"] == "Connected" for l in call_lines(z, 0)) for z in zevos):
            raise RuntimeError("the call did not connect")
        await asyncio.sleep(10)
        marks = {z.name: len(z.lines()) for z in zevos}
        samples, cpu = await measure(args.seconds, zevos, guest)
        for z in zevos:
            screenshot(display, z)
        if args.hold:
            print(f"holding the call for {args.hold} s on display {display} "
                  f"(zevo pids {' '.join(str(z.process.pid) for z in zevos)})", flush=True)
            await asyncio.sleep(args.hold)

        print(f"with the call ({args.seconds} s, preset {args.preset}), load {median([s['load'] for s in samples]):.1f}:")
        if guest:
            ins = [s["guest"]["in"] for s in samples if s.get("guest") and "in" in s["guest"]]
            outs = [s["guest"]["out"] for s in samples if s.get("guest") and "out" in s["guest"]]
            print("  guest inbound fps:", " ".join(f"{i['fps']:.0f}" for i in ins))
            print("  guest inbound size:", sorted({f"{i['w']}x{i['h']}" for i in ins}))
            print(f"  guest inbound median {median([i['fps'] for i in ins]):.1f} fps, min {min([i['fps'] for i in ins] or [0]):.0f}")
            print("  guest outbound fps:", " ".join(f"{o['fps']:.0f}" for o in outs),
                  sorted({f"{o['w']}x{o['h']} {o['limit']}" for o in outs}))
        for z in zevos:
            lines = [l for l in call_lines(z, marks[z.name]) if l["state"] == "Connected"]
            fps = " ".join("%.1f" % l["page_fps"] for l in lines)
            print(f"  {z.name}: page fps {fps}; received {sorted({l['video'] for l in lines})}")
            latencies = [l["latency"] for l in lines if l["latency"] >= 0]
            if latencies:
                print(f"  {z.name}: delay to here {' '.join(str(v) for v in latencies)} ms, median {median(latencies)}")
            if lines:
                print(f"  {z.name}: replaced {lines[-1]['replaced']}")
            print(f"  {z.name}: CPU {cpu[z.name]:.2f} cores, {cpu[z.name] - base_cpu[z.name]:+.2f} against the baseline")
    finally:
        if guest:
            guest.stop()
        for z in zevos:
            z.stop()
        xvfb.terminate()
        xvfb.wait()
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            print("kept", scratch)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "shm":
        # inside a zevo's mount namespace: its virtual output read (call_onair.py)
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import call_onair
        call_onair.shm_main(sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5])
        return 0
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["guest", "connect", "camera", "programmes"])
    parser.add_argument("build")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--stamp", action="store_true")
    parser.add_argument("--preset", default="Default")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder (logs)")
    parser.add_argument("--threads", action="store_true", help="name the busiest threads")
    parser.add_argument("--hold", type=int, default=0, help="keep the call up so long after measuring")
    parser.add_argument("--ports", type=int, default=0, help="take the ports from this one up")
    parser.add_argument("--settle", type=float, default=20, help="camera, programmes: s after the join before measuring")
    parser.add_argument("--direction", default="both", choices=["both", "BtoA", "AtoB"],
                        help="programmes: which programme goes to which")
    parser.add_argument("--baseline", type=float, default=0,
                        help="camera: s of zevo's CPU measured before the call is added")
    parser.add_argument("--sync", action="store_true",
                        help="camera: the guest flashes and beeps together; sound against picture on the recording")
    parser.add_argument("--cpus", default="", help="camera, programmes: the cores everything runs on (5-9 or 1,3,5)")
    parser.add_argument("--out", default="", help="camera, programmes: the folder of the measurements")
    args = parser.parse_args()
    if args.mode in ("camera", "programmes"):
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import call_onair
        call_onair.run(args)
        return 0
    NEXT_PORT[0] = args.ports
    global VERBOSE
    VERBOSE = args.threads
    args.build = os.path.abspath(args.build)
    asyncio.run(trial(args))


if __name__ == "__main__":
    sys.exit(main())
