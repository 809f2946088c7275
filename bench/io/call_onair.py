"""Calls on air, measured from outside (the camera and programme modes of
call_trial.py): a guest's picture from its camera to the programme output,
and Connect mode from one programme to the other, by clocks drawn into the
pictures and read back from each zevo's virtual output.

Every zevo runs headless (offscreen) in a mount namespace of its own with a
private /dev/shm (so needs root), so that no other copy's virtual output
block is read; its virtual output is read by this script run inside that
namespace ("shm" mode), which stamps every new programme frame with the wall
clock. All times are this machine's wall clock in milliseconds.
"""
import asyncio
import json
import mmap
import os
import re
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

from call_trial import tree_ticks

ME = os.path.abspath(__file__)
TRIAL = os.path.join(os.path.dirname(ME), "call_trial.py")
PASSWORD = "trial1234"
CELL = 80               # the guest's clock: 16x4 cells of 80 px at y 360..680 of its 1280x720 camera
M40 = 1 << 40
READERS = []
PORTS = [0]             # the next port of a --ports range, 0: ports the system gives


def log(*a):
    print(time.strftime("%H:%M:%S"), *a, file=sys.stderr, flush=True)


def free_port():
    if PORTS[0]:
        PORTS[0] += 1
        return PORTS[0] - 1
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


def loadavg():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def pct(v, q):
    v = sorted(v)
    if not v:
        return None
    k = (len(v) - 1) * q
    f = int(k)
    c = min(f + 1, len(v) - 1)
    return v[f] + (v[c] - v[f]) * (k - f)


def summary(v):
    return dict(n=len(v), median=pct(v, .5), p90=pct(v, .9), p10=pct(v, .1),
                min=min(v) if v else None, max=max(v) if v else None)


def full_ms(val40, near_ms):
    """A 40-bit millisecond value restored near a full time."""
    c = int(near_ms) - (int(near_ms) % M40) + val40
    if c - near_ms > M40 / 2:
        c -= M40
    if near_ms - c > M40 / 2:
        c += M40
    return c


# ---------------------------------------------------------------- the virtual output's reader
def shm_main(name, seconds, mode, out):
    """Inside a zevo's mount namespace: every new programme frame of its
    virtual output block with the wall clock, the frame's own time (the
    render clock, ns) and the code it shows."""
    import numpy as np
    path = "/dev/shm/" + name
    end = time.time() + 60
    while not os.path.exists(path):
        if time.time() > end:
            sys.exit("no block " + path)
        time.sleep(0.05)
    f = open(path, "rb")
    m = mmap.mmap(f.fileno(), 0, prot=mmap.PROT_READ)
    _ver, voff, w, h, stride, _fmt, fn, fd = struct.unpack_from("<8I", m, 8)
    pic = np.frombuffer(m, np.uint8, count=h * stride, offset=voff).reshape(h, stride // 4, 4)
    if mode == "call":
        pts = [(int((360 + r * CELL + CELL / 2) / 720 * h), int((c * CELL + CELL / 2) / 1280 * w))
               for r in range(4) for c in range(16)]
    else:  # clip: 24 cells of 80 px in the bottom 96 px strip of a 1920x1080 picture
        pts = [(int((984 + 48) / 1080 * h), int((c * 80 + 40) / 1920 * w)) for c in range(24)]
    ys = np.array([p[0] for p in pts])
    xs = np.array([p[1] for p in pts])

    def decode():
        acc = np.zeros(len(pts))
        for dy in (-2, 0, 2):
            for dx in (-2, 0, 2):
                px = pic[ys + dy, xs + dx, :3].astype(np.int32)
                acc += (px[:, 0] * 11 + px[:, 1] * 16 + px[:, 2] * 5) / 32
        bits = (acc / 9 > 128).astype(np.int64)
        if mode == "call":
            v = int(sum(int(bits[k]) << k for k in range(40)))
            c = int(sum(int(bits[40 + k]) << k for k in range(16)))
            ck = int(sum(int(bits[56 + k]) << k for k in range(8)))
            exp = (sum((v >> (8 * k)) & 255 for k in range(5)) + (c & 255) * 3 + (c >> 8) * 7 + 0x5A) & 255
            return (v, c) if ck == exp else None
        n = int(sum(int(bits[k]) << k for k in range(16)))
        ck = int(sum(int(bits[16 + k]) << k for k in range(8)))
        return (n, None) if ck == (n * 37 + 11) % 256 else None

    rows = []
    last = struct.unpack_from("<Q", m, 72)[0]
    t_end = time.time() + seconds
    while time.time() < t_end:
        fw = struct.unpack_from("<Q", m, 72)[0]
        if fw == last:
            time.sleep(0.0005)
            continue
        t = time.time()
        s1 = struct.unpack_from("<Q", m, 64)[0]
        if s1 & 1:
            continue
        ft = struct.unpack_from("<q", m, 80)[0]
        val = decode()
        s2 = struct.unpack_from("<Q", m, 64)[0]
        if s1 != s2:
            continue
        rows.append((t, fw, ft, val[0] if val else None, val[1] if val else None))
        last = fw
    with open(out, "w") as o:
        json.dump(dict(w=w, h=h, rate=f"{fn}/{fd}", fps=fn / fd if fd else 0, rows=rows), o)


def slots_missing(rows, fps):
    """Programme frames (ticks of the frame clock) the virtual output did not
    write while it was read: gaps in the frame times of consecutive pictures."""
    interval = 1e9 / fps
    missing = 0
    for a, b in zip(rows, rows[1:]):
        gap = b[2] - a[2]
        if gap > 1.5 * interval:
            missing += int(round(gap / interval)) - 1
    return missing


# ---------------------------------------------------------------- zevo
class Zevo:
    """One zevo, headless, in folders and a mount namespace (private /dev/shm) of its own."""

    def __init__(self, exe, folder, env=None):
        self.dir = folder
        for s in ("home", "run", "settings"):
            os.makedirs(f"{folder}/{s}", exist_ok=True)
        os.chmod(f"{folder}/run", 0o700)
        self.api_port, self.tcp_port, self.call_port = free_port(), free_port(), free_port()
        e = dict(os.environ, LANG="en_US.UTF-8", QT_QPA_PLATFORM="offscreen", ZEVO_NO_SPLASH="1",
                 ZEVO_NO_UPDATE_CHECK="1", HOME=f"{folder}/home", XDG_RUNTIME_DIR=f"{folder}/run",
                 XDG_CONFIG_HOME=f"{folder}/home/.config", XDG_DATA_HOME=f"{folder}/home/.local/share",
                 ZEVO_SETTINGS_DIR=f"{folder}/settings", TOLV_CALL_STAMP="1")
        e.pop("DISPLAY", None)
        e.update(env or {})
        cmd = ["unshare", "-m", "sh", "-c", 'mount -t tmpfs -o size=2g tmpfs /dev/shm && exec "$0" "$@"', exe,
               "--new-instance", "--api-bind", "127.0.0.1", "--api-port", str(self.api_port),
               "--tcp-port", str(self.tcp_port), "--call-port", str(self.call_port), "--audio-device", "none"]
        self.logf = open(f"{folder}/out.log", "w")
        self.proc = subprocess.Popen(cmd, cwd=folder, env=e, stdout=self.logf, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.pid = self.proc.pid

    def api(self, function=None, timeout=10, **params):
        q = urllib.parse.urlencode(dict(Function=function, **params) if function else {}, quote_via=urllib.parse.quote)
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.api_port}/api/?{q}", timeout=timeout) as r:
                return r.read().decode("utf-8", "replace")
        except urllib.error.HTTPError as er:
            return f"{er.code} {er.read().decode('utf-8', 'replace')}"

    def wait_ready(self, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            if self.proc.poll() is not None:
                raise RuntimeError("zevo ended at start: " + " ".join(self.lines()[-3:]))
            try:
                self.api()
                return
            except OSError:
                time.sleep(0.3)
        raise RuntimeError("zevo did not answer on its API within %d s" % seconds)

    def lines(self):
        try:
            with open(f"{self.dir}/out.log", errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def inputs(self):
        out = {}
        for mt in re.finditer(r"<input ([^>]*)>", self.api()):
            a = dict(re.findall(r'(\w+)="([^"]*)"', mt.group(1)))
            if "number" in a:
                out[int(a["number"])] = (a.get("key"), a.get("type"))
        return out

    def connected(self):
        return any(" Connected:" in line and "Call " in line for line in self.lines())

    def reader(self, seconds, mode, out):
        r = subprocess.Popen(["nsenter", "-t", str(self.pid), "-m", sys.executable, TRIAL, "shm",
                              "ZEVO_External1", str(seconds), mode, out])
        READERS.append(r)
        return r

    def cpu(self):
        return tree_ticks(self.pid)

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.pid, signal.SIGTERM)
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(self.pid, signal.SIGKILL)
                self.proc.wait()
        self.logf.close()
        shutil.rmtree(self.dir + "/home", ignore_errors=True)


def stop_readers():
    for r in READERS:
        if r.poll() is None:
            r.terminate()
            try:
                r.wait(5)
            except subprocess.TimeoutExpired:
                r.kill()
                r.wait()


CALL_LINE = re.compile(r"Call (\d+) (\w+): .*? \| page ([\d.]+) fps .*?latency guest->here (-?\d+) ms .*?"
                       r"replaced: page (\d+), return (\d+)(?:.*?not shown (\d+) of (\d+))?")


def call_lines(z, since=0):
    out = []
    for line in z.lines()[since:]:
        m = CALL_LINE.search(line)
        if m:
            out.append(dict(state=m.group(2), page_fps=float(m.group(3)), stamp=int(m.group(4)),
                            replaced=int(m.group(5)), return_replaced=int(m.group(6)),
                            not_shown=int(m.group(7)) if m.group(7) else None,
                            pictures=int(m.group(8)) if m.group(8) else None))
    return out


EXTERNAL_LINE = re.compile(r"External output (\d+): .*?(\d+) programme frames? written, (\d+) not written")


def external_lines(z, since=0):
    out = []
    for line in z.lines()[since:]:
        m = EXTERNAL_LINE.search(line)
        if m:
            out.append(dict(written=int(m.group(2)), not_written=int(m.group(3))))
    return out


# ---------------------------------------------------------------- DevTools
class Page:
    def __init__(self, url):
        self.url, self.n, self.pending = url, 0, {}

    async def connect(self):
        import websockets
        self.ws = await websockets.connect(self.url, max_size=None, ping_interval=None)
        self.task = asyncio.ensure_future(self._read())

    async def _read(self):
        import websockets
        try:
            async for msg in self.ws:
                m = json.loads(msg)
                if m.get("id") in self.pending:
                    self.pending.pop(m["id"]).set_result(m)
        except websockets.exceptions.ConnectionClosed:
            pass

    async def call(self, method, **params):
        self.n += 1
        fut = asyncio.get_event_loop().create_future()
        self.pending[self.n] = fut
        await self.ws.send(json.dumps(dict(id=self.n, method=method, params=params)))
        m = await asyncio.wait_for(fut, 30)
        if "error" in m:
            raise RuntimeError(f"{method}: {m['error']}")
        return m.get("result", {})

    async def eval(self, expr):
        r = await self.call("Runtime.evaluate", expression=expr, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError(str(r["exceptionDetails"])[:300])
        return r.get("result", {}).get("value")

    async def close(self):
        await self.ws.close()


def targets(port):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json", timeout=3) as r:
        return [t for t in json.loads(r.read()) if t.get("type") == "page" and "webSocketDebuggerUrl" in t]


async def first_page(port, seconds, wanted=lambda target: True):
    """The first page of a DevTools port that `wanted` takes, connected; None after `seconds`."""
    end = time.time() + seconds
    while time.time() < end:
        try:
            found = [x for x in targets(port) if wanted(x)]
            if found:
                p = Page(found[0]["webSocketDebuggerUrl"])
                await p.connect()
                return p
        except OSError:
            pass
        await asyncio.sleep(0.2)
    return None


async def host_page(port, seconds=30):
    """The host page of the call (its web engine's DevTools), or None."""
    return await first_page(port, seconds, lambda target: "host.html" in target.get("url", ""))


# The guest's camera: the made-up camera drawn into a 1280x720 canvas at 30 fps with the program's own
# time-stamp squares (top left) and a 16x4 grid of 80 px cells holding the page's clock (40 bits of ms), a
# picture counter (16 bits) and a check byte. The canvas stream replaces the camera.
GUEST_JS = r"""(function () {
  if (window.__clk) return; window.__clk = true;
  var W = 1280, H = 720, FPS = 30, CELL = 80;
  window.__pcs = []; window.__draws = 0; window.__late = 0;
  var O = window.RTCPeerConnection;
  function now() { return performance.timeOrigin + performance.now(); }
  function P(config) { var pc = new O(config); window.__pcs.push(pc); return pc; }
  P.prototype = O.prototype;
  Object.getOwnPropertyNames(O).forEach(function (n) { try { if (!(n in P)) P[n] = O[n]; } catch (e) {} });
  window.RTCPeerConnection = P;
  var md = navigator.mediaDevices, orig = md.getUserMedia.bind(md);
  var canvas = null, cam = null, track = null;
  function draw() {
    var g = canvas.getContext('2d'), i, b;
    if (cam && cam.readyState >= 2) g.drawImage(cam, 0, 0, W, H); else { g.fillStyle = '#404850'; g.fillRect(0, 0, W, H); }
    var value = Date.now() % 1099511627776, check = 0;
    for (b = 0; b < 5; ++b) check += Math.floor(value / Math.pow(2, 8 * b)) % 256;
    check %= 256;
    g.fillStyle = '#000'; g.fillRect(8, 8, 592, 64);
    for (i = 0; i < 48; ++i) {
      var bit = i < 40 ? Math.floor(value / Math.pow(2, i)) % 2 : (check >> (i - 40)) & 1;
      g.fillStyle = bit ? 'rgb(235,235,235)' : 'rgb(20,20,20)';
      g.fillRect(16 + 24 * (i % 24), 16 + 24 * Math.floor(i / 24), 24, 24);
    }
    var t = Math.round(now()) % 1099511627776, cnt = window.__draws & 65535, ex = 0;
    for (b = 0; b < 5; ++b) ex += Math.floor(t / Math.pow(2, 8 * b)) % 256;
    ex = (ex + (cnt & 255) * 3 + (cnt >> 8) * 7 + 0x5A) & 255;
    for (i = 0; i < 64; ++i) {
      var v = i < 40 ? Math.floor(t / Math.pow(2, i)) % 2 : i < 56 ? (cnt >> (i - 40)) & 1 : (ex >> (i - 56)) & 1;
      g.fillStyle = v ? 'rgb(235,235,235)' : 'rgb(20,20,20)';
      g.fillRect((i % 16) * CELL, 360 + Math.floor(i / 16) * CELL, CELL, CELL);
    }
    if (window.__sync) flash(g);
    window.__draws++;
  }
  // With --sync: every second a white square (top right) on three pictures and a 1 kHz beep of 100 ms whose
  // sound starts with the first of them: the beep is switched on in the audio graph's next block as the
  // picture is drawn. The camera's sound is this tone's track.
  var actx = null, gain = null, tone = null;
  function beepTrack() {
    if (!tone) {
      actx = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
      var o = actx.createOscillator(), d = actx.createMediaStreamDestination();
      o.frequency.value = 1000; gain = actx.createGain(); gain.gain.value = 0;
      o.connect(gain); gain.connect(d); o.start();
      tone = d.stream.getAudioTracks()[0];
      window.__flashes = [];
    }
    return tone;
  }
  function flash(g) {
    var k = window.__draws % FPS;
    g.fillStyle = k < 3 ? 'rgb(235,235,235)' : 'rgb(16,16,16)';
    g.fillRect(720, 20, 540, 320);
    if (k === 0 && gain) {
      if (actx.state !== 'running') actx.resume();
      var at = actx.currentTime;
      gain.gain.setValueAtTime(0.5, at);
      gain.gain.setValueAtTime(0, at + 0.1);
      window.__flashes.push([now(), at]);
      if (window.__flashes.length > 1000) window.__flashes.shift();
    }
  }
  md.getUserMedia = async function (c) {
    if (window.__sync && c && c.audio && !c.video) return new MediaStream([beepTrack().clone()]);
    if (!c || !c.video) return orig(c);
    var real = await orig(c);
    if (!canvas) {
      canvas = document.createElement('canvas'); canvas.width = W; canvas.height = H;
      cam = document.createElement('video'); cam.muted = true; cam.playsInline = true;
      cam.srcObject = new MediaStream(real.getVideoTracks()); cam.play().catch(function () {});
      var t0 = performance.now(), n = 0;
      (function tick() {
        draw(); ++n;
        var wait = t0 + n * 1000 / FPS - performance.now();
        if (wait < -1000 / FPS) window.__late++;
        setTimeout(tick, Math.max(0, wait));
      })();
      track = canvas.captureStream(FPS).getVideoTracks()[0];
    }
    var out = new MediaStream(window.__sync && c.audio ? [beepTrack().clone()] : real.getAudioTracks());
    out.addTrack(track.clone());
    return out;
  };
})();"""

GUEST_STATS = """(async function(){var pc=(window.__pcs||[]).slice(-1)[0];if(!pc)return null;var r=await pc.getStats();var o={};
r.forEach(function(s){if(s.type==='outbound-rtp'&&s.kind==='video')o.out=s;if(s.type==='inbound-rtp'&&s.kind==='video')o.in=s;});
return JSON.stringify(o);})()"""

# In the host page: every picture its video elements present (requestVideoFrameCallback), its clock read from
# a 320x180 copy; the list is drained by the script.
HOST_HOOK = r"""(function(){ if(window.__hk) return 'again'; window.__hk=1; window.__pres=[]; var n=0;
document.querySelectorAll('video').forEach(function(v){ if(!v.srcObject) return; n++;
 var c=document.createElement('canvas'); c.width=320; c.height=180; var g=c.getContext('2d',{willReadFrequently:true});
 function cb(t, md){ var seen=performance.timeOrigin+performance.now(); try{ g.drawImage(v,0,0,320,180); var d=g.getImageData(0,90,320,80).data; var bits=[];
  for(var r=0;r<4;++r) for(var k=0;k<16;++k){ var x=k*20+10,y=r*20+10,s=0; for(var dy=-2;dy<=2;dy+=2) for(var dx=-2;dx<=2;dx+=2){ var i=((y+dy)*320+(x+dx))*4; s+=(d[i]*11+d[i+1]*16+d[i+2]*5)/32; } bits.push(s/9>128?1:0); }
  var val=0,b; for(b=0;b<40;++b) val+=bits[b]*Math.pow(2,b); var cnt=0; for(b=0;b<16;++b) cnt+=bits[40+b]<<b; var ck=0; for(b=0;b<8;++b) ck+=bits[56+b]<<b;
  var ex=0; for(b=0;b<5;++b) ex+=Math.floor(val/Math.pow(2,8*b))%256; ex=(ex+(cnt&255)*3+(cnt>>8)*7+0x5A)&255;
  if(ck===ex) window.__pres.push([seen,val,cnt,md.presentedFrames,performance.timeOrigin+md.expectedDisplayTime]); if(window.__pres.length>30000) window.__pres.shift(); }catch(e){ window.__hkerr=String(e);} v.requestVideoFrameCallback(cb); }
 v.requestVideoFrameCallback(cb); });
return 'hooked '+n; })()"""
HOST_DRAIN = "(function(){var a=window.__pres||[];window.__pres=[];return JSON.stringify(a);})()"
# In the host page (--sync), called on its AudioWorkletNodes: the guest's beep onsets in the sound its tap
# hands the page on the way to the program (blocks of 16-bit stereo), each dated by the block's
# arrival less the frames after the onset.
TAP_HOOK_FN = """function(){ if(window.__tk) return 'again'; window.__tk=1; window.__beeps=[]; var quiet=1e9, n=0;
 for(var k=0;k<this.length;++k){ n++; this[k].port.addEventListener('message', function(e){ try{
  if(!(e.data instanceof ArrayBuffer)) return; var at=performance.timeOrigin+performance.now();
  var pcm=new Int16Array(e.data), frames=pcm.length>>1;
  for(var i=0;i<frames;++i){ if(Math.abs(pcm[2*i])>3000){ if(quiet>48*300) window.__beeps.push([at-(frames-i)/48, frames]); quiet=0; } else ++quiet; }
  if(window.__beeps.length>2000) window.__beeps.shift(); }catch(x){ window.__tkerr=String(x); } }); }
 return 'tapped '+n; }"""


async def tap_hook(page):
    proto = await page.call("Runtime.evaluate", expression="AudioWorkletNode.prototype")
    arr = await page.call("Runtime.queryObjects", prototypeObjectId=proto["result"]["objectId"])
    v = await page.call("Runtime.callFunctionOn", objectId=arr["objects"]["objectId"], functionDeclaration=TAP_HOOK_FN,
                        returnByValue=True)
    return v.get("result", {}).get("value")

# In a sending host page of Connect mode: every return picture it writes to its track, with the clip's
# picture number read from two rows of its luma plane.
SEND_HOOK = r"""(function(){ if(window.__sk) return 'again'; window.__sk=1; window.__sent=[];
 var write=WritableStreamDefaultWriter.prototype.write; window.__skWrite=write;
 WritableStreamDefaultWriter.prototype.write=function(chunk){
  if(typeof VideoFrame==='function' && chunk instanceof VideoFrame){ var at=performance.timeOrigin+performance.now();
   var w=chunk.codedWidth,h=chunk.codedHeight,y=Math.floor((1032/1080*h)/2)*2; var bytes=new Uint8Array(chunk.allocationSize({rect:{x:0,y:y,width:w,height:2}}));
   try{ chunk.copyTo(bytes,{rect:{x:0,y:y,width:w,height:2}}).then(function(){ var num=0,ck=0,k,bit;
     for(k=0;k<24;++k){ bit=bytes[Math.round((k*80+40)/1920*w)]>128?1:0; if(k<16) num+=bit<<k; else ck+=bit<<(k-16); }
     if(ck===(num*37+11)%256) window.__sent.push([at,num]); if(window.__sent.length>30000) window.__sent.shift(); }); }catch(e){ window.__skerr=String(e); } }
  return write.apply(this,arguments); };
 return 'hooked'; })()"""
SEND_DRAIN = "(function(){var a=window.__sent||[];window.__sent=[];return JSON.stringify(a);})()"
# Every hook of a Connect mode page off again once its direction is measured: a page that received in the
# first direction sends in the second, and its copies of every presented picture would still run on its
# main thread (they made its return pictures leave unevenly, 16-24 and 40-52 ms apart rather than 33, and
# the other side's receive buffer grew by 12-25 ms a frame).
UNHOOK = r"""(function(){ if(window.__skWrite) WritableStreamDefaultWriter.prototype.write=window.__skWrite;
 window.__skWrite=null; window.__sk=0; window.__hk=0; window.__hkGen=(window.__hkGen||0)+1; return 'unhooked'; })()"""

# In a receiving host page of Connect mode: every picture its video elements present, the clip's picture
# number read from the 24 cells along the bottom of a 320x180 copy.
CLIP_HOOK = r"""(function(){ if(window.__hk) return 'again'; window.__hk=1; window.__pres=[]; var n=0; var gen=window.__hkGen||0;
document.querySelectorAll('video').forEach(function(v){ if(!v.srcObject) return; n++;
 var c=document.createElement('canvas'); c.width=320; c.height=180; var g=c.getContext('2d',{willReadFrequently:true});
 function cb(t, md){ if((window.__hkGen||0)!==gen) return; var seen=performance.timeOrigin+performance.now(); try{ g.drawImage(v,0,0,320,180); var d=g.getImageData(0,172,320,1).data;
  var bits=[]; for(var k=0;k<24;++k){ var x=Math.round((k*80+40)/6), s=0; for(var dx=-1;dx<=1;++dx){ var i=(x+dx)*4; s+=(d[i]*11+d[i+1]*16+d[i+2]*5)/32; } bits.push(s/3>128?1:0); }
  var num=0,b; for(b=0;b<16;++b) num+=bits[b]<<b; var ck=0; for(b=0;b<8;++b) ck+=bits[16+b]<<b;
  if(ck===(num*37+11)%256) window.__pres.push([seen,num]); if(window.__pres.length>30000) window.__pres.shift(); }catch(e){ window.__hkerr=String(e);} v.requestVideoFrameCallback(cb); }
 v.requestVideoFrameCallback(cb); });
return 'hooked '+n; })()"""

# getStats of every peer connection of the host page: its video receivers and senders, and the legacy
# statistics' receive timings where the engine still has them (the parts of the receive buffer's target).
HOST_STATS_FN = """async function(){var out={in:[],out:[],legacy:[],ain:[]};for(var i=0;i<this.length;++i){var pc=this[i];
if(pc.connectionState==='closed')continue;var r=await pc.getStats();
r.forEach(function(s){if(s.kind==='audio'&&s.type==='inbound-rtp')out.ain.push(s);if(s.kind==='video'&&(s.type==='inbound-rtp'||s.type==='outbound-rtp'))out[s.type==='inbound-rtp'?'in':'out'].push(s);});
try{await new Promise(function(done){pc.getStats(function(res){res.result().forEach(function(s){if(s.type==='ssrc'&&s.stat('googCurrentDelayMs')){
var o={};s.names().forEach(function(n){o[n]=s.stat(n);});out.legacy.push(o);}});done();});setTimeout(done,2000);});}catch(e){}}
return JSON.stringify(out);}"""


async def host_stats(page):
    proto = await page.call("Runtime.evaluate", expression="RTCPeerConnection.prototype")
    arr = await page.call("Runtime.queryObjects", prototypeObjectId=proto["result"]["objectId"])
    v = await page.call("Runtime.callFunctionOn", objectId=arr["objects"]["objectId"], functionDeclaration=HOST_STATS_FN,
                        awaitPromise=True, returnByValue=True)
    return json.loads(v.get("result", {}).get("value") or "{}")


def buffer_between(a, b):
    """The receive buffer's delay a frame between two readings of the same receiver (ms), frames decoded,
    decode ms a frame."""
    for s1 in b.get("in", []):
        s0 = next((s for s in a.get("in", []) if s.get("id") == s1.get("id")), None)
        if s0:
            n = s1.get("jitterBufferEmittedCount", 0) - s0.get("jitterBufferEmittedCount", 0)
            d = s1.get("framesDecoded", 0) - s0.get("framesDecoded", 0)
            if n > 0:
                dec = 1000 * (s1.get("totalDecodeTime", 0) - s0.get("totalDecodeTime", 0)) / d if d > 0 else None
                return 1000 * (s1.get("jitterBufferDelay", 0) - s0.get("jitterBufferDelay", 0)) / n, d, dec
    return None, None, None


LEGACY_TIMINGS = ("googCurrentDelayMs", "googTargetDelayMs", "googJitterBufferMs", "googDecodeMs", "googMaxDecodeMs",
                  "googRenderDelayMs", "googMinPlayoutDelayMs")


def buffer_sample(before, now, t):
    """One second of the receive buffer: its delay a frame, the frames decoded and their decode time, and the
    legacy statistics' parts of the buffer's target (jitter, decode, render delay, minimum playout delay)."""
    buf, dec, dms = buffer_between(before, now)
    legacy = (now.get("legacy") or [{}])[0]
    return dict(t=round(t, 1), buffer_ms=buf, frames=dec, decode_ms=dms,
                **{k: legacy.get(k) for k in LEGACY_TIMINGS if k in legacy})


class Chromium:
    def __init__(self, folder, port):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.port = port
        self.proc = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--use-fake-ui-for-media-stream",
             "--use-fake-device-for-media-stream", "--autoplay-policy=no-user-gesture-required",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             f"--remote-debugging-port={port}", f"--user-data-dir={folder}/profile", "--window-size=1280,800",
             "about:blank"], stdout=open(f"{folder}/out.log", "w"), stderr=subprocess.STDOUT, start_new_session=True)

    async def page(self):
        p = await first_page(self.port, 30)
        if not p:
            raise RuntimeError("headless Chromium gave no page")
        return p

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        shutil.rmtree(self.folder + "/profile", ignore_errors=True)


# ---------------------------------------------------------------- camera to programme
async def camera(exe, out, settle, window, baseline, sync=False):
    res = dict(load=[loadavg()], settle_s=settle, window_s=window)
    qt = free_port()
    z = Zevo(exe, f"{out}/z", env={"QTWEBENGINE_REMOTE_DEBUGGING": str(qt)})
    b = None
    series = []
    try:
        z.wait_ready()
        res["external"] = z.api("StartExternal").strip()[:120]
        if baseline:
            await asyncio.sleep(3)
            c0, t0 = z.cpu(), time.time()
            await asyncio.sleep(baseline)
            res["cpu_without_call"] = (z.cpu() - c0) / (time.time() - t0)
        if sync:
            res["clip_sync"] = await clip_sync(z, out, min(window, 20))
        z.api("AddInput", Value=f"VideoCall|Password={PASSWORD}|VideoSource=Output1|Bandwidth=Default|DebugLogging=True")
        await asyncio.sleep(1.5)
        ins = z.inputs()
        num = max(ins)
        if ins[num][1] != "VideoCall":
            raise RuntimeError(f"no call input was added: inputs {ins}")
        z.api("ActiveInput", Input=str(num))
        b = Chromium(f"{out}/chromium", free_port())
        p = await b.page()
        await p.call("Page.enable")
        if sync:
            await p.call("Page.addScriptToEvaluateOnNewDocument", source="window.__sync = true;")
        await p.call("Page.addScriptToEvaluateOnNewDocument", source=GUEST_JS)
        await p.call("Page.navigate", url=f"http://127.0.0.1:{z.call_port}/?p={PASSWORD}&name=Guest&autojoin=1")
        t = time.time()
        while not z.connected():
            if time.time() > t + 60:
                raise RuntimeError("the guest did not join within 60 s: " + " | ".join(z.lines()[-3:]))
            await asyncio.sleep(0.2)
        joined = time.time()
        res["join_s"] = round(joined - t, 1)
        log(f"guest joined after {res['join_s']} s; settling {settle} s")
        hp = await host_page(qt)
        res["host_hook"] = await hp.eval(HOST_HOOK) if hp else "no host page"
        if sync and hp:
            res["tap_hook"] = await tap_hook(hp)
        # the receive buffer second by second from the join on
        prev = await host_stats(hp) if hp else {}
        t_settled = joined + settle
        while time.time() < t_settled:
            await asyncio.sleep(1)
            now = await host_stats(hp) if hp else {}
            series.append(buffer_sample(prev, now, time.time() - joined))
            prev = now
        # the window
        if sync:
            res["recording_started"] = z.api("StartRecording").strip()[:120]
        mark = len(z.lines())
        rd = z.reader(window, "call", f"{out}/shm.json")
        g0 = json.loads(await p.eval(GUEST_STATS) or "{}")
        h0 = await host_stats(hp) if hp else {}
        cpu0, tc0 = z.cpu(), time.time()
        if hp:
            await hp.eval(HOST_DRAIN)
        pres = []
        t_end = time.time() + window
        h_prev = h0
        while time.time() < t_end:
            await asyncio.sleep(min(1, max(0.05, t_end - time.time())))
            res["load"].append(loadavg())
            if hp:
                pres += json.loads(await hp.eval(HOST_DRAIN))
                now = await host_stats(hp)
                series.append(buffer_sample(h_prev, now, time.time() - joined))
                h_prev = now
        res["cpu_with_call"] = (z.cpu() - cpu0) / (time.time() - tc0)
        if sync:
            res["recording_stopped"] = z.api("StopRecording").strip()[:120]
            flashes = json.loads(await p.eval("JSON.stringify(window.__flashes || [])"))
            res["guest_flashes"] = len(flashes)
            beeps = json.loads(await hp.eval("JSON.stringify(window.__beeps || [])")) if hp else []
            # the beep at the host page's sound tap after the guest drew its flash
            tap = []
            for drawn, _ in flashes:
                near = [b for b, _ in beeps if -100 < b - drawn < 600]
                if near:
                    tap.append(min(near) - drawn)
            res["guest_to_page_tap"] = summary(tap)
            res["recording"] = await finished_recording(z, f"{out}/programme")
        h1 = h_prev
        g1 = json.loads(await p.eval(GUEST_STATS) or "{}")
        rd.wait(window + 30)
        await asyncio.sleep(5.5)  # the next statistics lines of the call and the output
        res["program_stamp"] = summary([l["stamp"] for l in call_lines(z, mark) if l["stamp"] >= 0])
        lines = call_lines(z, mark)
        if lines:
            res["zevo_call_line"] = lines[-1]
        res["guest_late_draws"] = await p.eval("window.__late")
        if hp:
            await hp.close()
        await p.close()
    finally:
        stop_readers()
        if b:
            b.stop()
        z.stop()
    if sync:
        res["sync"] = sound_against_picture(res["recording"]) if res.get("recording") else dict(error="no recording")
        res["call_sound_ring"] = ring_line(f"{out}/programme-log.txt")
    with open(f"{out}/shm.json") as f:
        shm = json.load(f)
    with open(f"{out}/presented.json", "w") as f:
        json.dump(pres, f)
    res["buffer_series"] = series
    rows = shm["rows"]
    first = {}
    for t, fw, ft, val, cnt in rows:
        if val is not None and cnt not in first:
            first[cnt] = (t * 1000, t * 1000 - full_ms(val, t * 1000))
    dur = rows[-1][0] - rows[0][0] if len(rows) > 1 else 0
    res["programme"] = dict(frames=len(rows), fps=len(rows) / dur if dur else 0, size=f"{shm['w']}x{shm['h']}",
                            rate=shm["rate"], not_written=slots_missing(rows, shm["fps"]))
    res["camera_to_programme"] = summary([a for _, a in first.values()])
    presented = {}
    for seen, val, cnt, *_ in pres:
        presented.setdefault(cnt, seen)
    if first:
        lo, hi = min(first), max(first)
        span = range(lo, hi + 1)
        shown = [c for c in presented if lo <= c <= hi]
        res["pictures"] = dict(sent=len(span), presented_in_host_page=len(shown), on_programme=len(first),
                               missing_of_sent=sum(1 for c in span if c not in first),
                               missing_of_presented=sum(1 for c in shown if c not in first),
                               not_presented_in_host_page=sum(1 for c in span if c not in presented))
        res["pictures"]["missing_pct_of_presented"] = (100.0 * res["pictures"]["missing_of_presented"] / len(shown)) if shown else None
        interval = 1000.0 / shm["fps"]
        hand = [first[c][0] - presented[c] for c in shown if c in first]
        res["presented_to_programme"] = summary(hand)
        res["presented_to_programme"]["frames_median"] = (res["presented_to_programme"]["median"] or 0) / interval
        cam = []
        for seen, val, cnt, *_ in pres:
            if lo <= cnt <= hi:
                cam.append(seen - full_ms(val, seen))
        res["camera_to_presented"] = summary(cam)
    if g0.get("out") and g1.get("out"):
        o0, o1 = g0["out"], g1["out"]
        dt = (o1.get("timestamp", 0) - o0.get("timestamp", 0)) / 1000
        res["guest_sender"] = dict(frames_encoded=o1.get("framesEncoded", 0) - o0.get("framesEncoded", 0),
                                   frames_sent=o1.get("framesSent", 0) - o0.get("framesSent", 0),
                                   fps=(o1.get("framesSent", 0) - o0.get("framesSent", 0)) / dt if dt > 0 else None,
                                   size=f"{o1.get('frameWidth')}x{o1.get('frameHeight')}",
                                   limit=o1.get("qualityLimitationReason"),
                                   encode_ms=1000 * (o1.get("totalEncodeTime", 0) - o0.get("totalEncodeTime", 0))
                                   / max(1, o1.get("framesEncoded", 0) - o0.get("framesEncoded", 0)),
                                   pacer_ms_per_packet=1000 * (o1.get("totalPacketSendDelay", 0) - o0.get("totalPacketSendDelay", 0))
                                   / max(1, o1.get("packetsSent", 0) - o0.get("packetsSent", 0)),
                                   bytes_per_frame=(o1.get("bytesSent", 0) - o0.get("bytesSent", 0))
                                   / max(1, o1.get("framesSent", 0) - o0.get("framesSent", 0)))
    if g0.get("in") and g1.get("in") and h0.get("out") and h1.get("out"):
        # the return picture: every one the host page sent decoded by the guest
        res["return"] = dict(sent=h1["out"][0].get("framesSent", 0) - h0["out"][0].get("framesSent", 0),
                             decoded_by_guest=g1["in"].get("framesDecoded", 0) - g0["in"].get("framesDecoded", 0),
                             size=f"{g1['in'].get('frameWidth')}x{g1['in'].get('frameHeight')}")
    if h0 and h1:
        buf, dec, dms = buffer_between(h0, h1)
        res["host_receiver"] = dict(buffer_ms_per_frame=buf, frames_decoded=dec, decode_ms=dms)
        sound = buffer_between(dict(**{"in": h0.get("ain", [])}), dict(**{"in": h1.get("ain", [])}))[0]
        res["host_receiver"]["sound_buffer_ms"] = sound
    at_join = [s["buffer_ms"] for s in series if s["buffer_ms"] is not None and s["t"] <= 6]
    late = [s["buffer_ms"] for s in series if s["buffer_ms"] is not None and s["t"] >= settle + window - 10]
    res["buffer_at_join"] = sum(at_join) / len(at_join) if at_join else None
    res["buffer_last_10s"] = sum(late) / len(late) if late else None
    with open(f"{out}/camera.json", "w") as f:
        json.dump(res, f, indent=1)
    return res


# ---------------------------------------------------------------- sound against picture on the recording
async def finished_recording(z, keep):
    """The programme recording of z, once its file is closed, copied to keep + its suffix (None without one)."""
    end = time.time() + 60
    found, size, steady = None, -1, 0
    while time.time() < end:
        files = []
        for root, _, names in os.walk(f"{z.dir}/home"):
            files += [os.path.join(root, n) for n in names if n.lower().endswith((".mp4", ".mkv", ".mov"))]
        recording = ">True</recording>" in z.api()
        if files:
            found = max(files, key=os.path.getmtime)
            now = os.path.getsize(found)
            steady = steady + 1 if now == size and not recording else 0
            size = now
            if steady >= 4:
                break
        await asyncio.sleep(0.5)
    if not found:
        return None
    target = keep + os.path.splitext(found)[1]
    shutil.copyfile(found, target)
    # the recording's text log beside it (each source's sound: "Dropped: Read <silence> Write <trimmed>"), once
    # its closing lines are in
    log_path = os.path.join(os.path.dirname(found), "logs", os.path.basename(found) + ".log")
    end = time.time() + 10
    while time.time() < end and not (os.path.exists(log_path) and "Dropped:" in open(log_path, errors="replace").read()):
        await asyncio.sleep(0.5)
    if os.path.exists(log_path):
        shutil.copyfile(log_path, keep + "-log.txt")
    return target


def make_sync_clip(path):
    """20 s at 1920x1080 29.97 with the guest's flash and beep of --sync together: a white square on the
    pictures of the first 100 ms of each second and a 1 kHz tone over the same 100 ms."""
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "color=c=0x101010:s=1920x1080:r=30000/1001,"
                    "drawbox=x=iw*0.6:y=ih*0.07:w=iw*0.34:h=ih*0.34:color=white:t=fill:enable='lt(mod(t,1),0.1)'",
                    "-f", "lavfi", "-i", "aevalsrc='if(lt(mod(t,1),0.1),0.5*sin(2*PI*1000*t),0)|"
                    "if(lt(mod(t,1),0.1),0.5*sin(2*PI*1000*t),0)':s=48000",
                    "-t", "20", "-c:v", "libx264", "-preset", "ultrafast", "-g", "30", "-pix_fmt", "yuv420p",
                    "-c:a", "aac", "-b:a", "128k", path], check=True)


async def clip_sync(z, out, seconds):
    """The programme's own sound against picture: a file input whose flash and beep are together, on
    programme and recorded for `seconds`, then removed."""
    clip = f"{out}/sync-clip.mp4"
    make_sync_clip(clip)
    z.api("AddInput", Value="Video|" + clip)
    await asyncio.sleep(1.5)
    number = str(max(n for n, (_, kind) in z.inputs().items() if kind == "Video"))
    for f in ("LoopOn", "Play", "ActiveInput"):
        z.api(f, Input=number)
    await asyncio.sleep(3)
    started = z.api("StartRecording").strip()[:120]
    await asyncio.sleep(seconds)
    z.api("StopRecording")
    recording = await finished_recording(z, f"{out}/clip-programme")
    z.api("RemoveInput", Input=number)
    if not recording:
        return dict(error="no recording: " + started)
    for root, _, names in os.walk(f"{z.dir}/home"):
        for n in names:
            if n.lower().endswith((".mp4", ".mkv", ".mov")):
                os.remove(os.path.join(root, n))
    return sound_against_picture(recording)


def ring_line(log_path):
    """The call's sound in the recording log: "<silence> frames of silence, <trimmed> trimmed of <samples>"."""
    try:
        with open(log_path, errors="replace") as f:
            text = f.read()
    except OSError:
        return None
    m = re.search(r"Call[^\n]*\n[^\n]*Samples: (\d+)\n[^\n]*Dropped: Read (\d+) Write (\d+)", text)
    return f"{m.group(2)} frames of silence, {m.group(3)} trimmed, of {m.group(1)}" if m else None


def stream_start(path, kind):
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", kind, "-show_entries", "stream=start_time",
                        "-of", "csv=p=0", path], capture_output=True, text=True)
    try:
        return float(r.stdout.split()[0])
    except (IndexError, ValueError):
        return None


def flash_onsets(path):
    """The times (s, the file's time line) of the recording's pictures on which the guest's white square
    comes on: the mean luma of the square's place against the middle of its darkest and brightest."""
    r = subprocess.run(["ffmpeg", "-hide_banner", "-copyts", "-i", path, "-an", "-vf",
                        "crop=iw*0.36:ih*0.36:iw*0.59:ih*0.06,scale=16:16,format=gray,showinfo", "-f", "null", "-"],
                       capture_output=True, text=True)
    frames = [(float(m.group(1)), float(m.group(2))) for m in
              re.finditer(r"pts_time:\s*([-\d.]+).*?mean:\[(\d+)", r.stderr)]
    if not frames:
        return [], []
    lo, hi = min(v for _, v in frames), max(v for _, v in frames)
    mid = (lo + hi) / 2
    onsets = [t for (_, a), (t, b) in zip(frames, frames[1:]) if a < mid <= b] if hi - lo > 60 else []
    return onsets, [t for t, _ in frames]


def beep_onsets(path):
    """The times (s, the file's time line) at which the guest's beep starts in the recording's sound: the
    first millisecond of each burst whose level passes a quarter of the loudest, after 300 ms below it."""
    import numpy as np
    r = subprocess.run(["ffmpeg", "-hide_banner", "-copyts", "-i", path, "-vn", "-af", "ashowinfo", "-ac", "1",
                        "-ar", "48000", "-f", "s16le", "-"], capture_output=True)
    err = r.stderr.decode("utf-8", "replace")
    blocks = [(float(m.group(1)), int(m.group(2))) for m in
              re.finditer(r"pts_time:\s*([-\d.]+)\s.*?nb_samples:(\d+)", err)]
    pcm = np.frombuffer(r.stdout, np.int16).astype(np.float64)
    if not blocks or not len(pcm):
        return [], 0.0
    # every sample's time from the block it came in
    times = np.concatenate([t + np.arange(n) / 48000.0 for t, n in blocks])[:len(pcm)]
    pcm = pcm[:len(times)]
    win = 48
    n = len(pcm) // win
    level = np.sqrt((pcm[:n * win].reshape(n, win) ** 2).mean(axis=1))
    peak = float(level.max())
    if peak < 100:
        return [], peak / 32768
    loud = level > peak / 4
    onsets, quiet = [], 300
    for i in range(n):
        if loud[i]:
            if quiet >= 300:
                onsets.append(float(times[i * win]))
            quiet = 0
        else:
            quiet += 1
    return onsets, peak / 32768


def sound_against_picture(path):
    """Each flash of the recording's picture paired with the beep onset within 400 ms of it: sound minus
    picture in ms (above 0 the sound trails)."""
    flashes, frames = flash_onsets(path)
    beeps, peak = beep_onsets(path)
    offsets = []
    for f in flashes:
        near = [b for b in beeps if abs(b - f) < 0.4]
        if near:
            offsets.append(1000 * (min(near, key=lambda b: abs(b - f)) - f))
    frame_ms = 1000 * statistics.median([b - a for a, b in zip(frames, frames[1:])]) if len(frames) > 1 else None
    out = dict(file=path, flashes=len(flashes), beeps=len(beeps), paired=len(offsets), peak=peak,
               frame_ms=frame_ms, video_start=stream_start(path, "v"), audio_start=stream_start(path, "a"),
               offsets=offsets, **summary(offsets))
    out["spread_p10_p90"] = out["p90"] - out["p10"] if offsets else None
    return out


# ---------------------------------------------------------------- Connect mode, programme to programme
def make_clip(path):
    # 20 s, 1920x1080 at 29.97: the picture number in 24 cells of 80 px along the bottom (16 bits, check (N*37+11) mod 256)
    code = "255*mod(trunc(if(lt(trunc(X/80)\\,16)\\,N/pow(2\\,trunc(X/80))\\,mod(N*37+11\\,256)/pow(2\\,trunc(X/80)-16)))\\,2)"
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=1920x1080:rate=30000/1001", "-f", "lavfi", "-i",
                    f"color=black:size=1920x96:rate=30000/1001,format=gray,geq=lum='{code}'",
                    "-filter_complex", "[0:v][1:v]overlay=0:984:shortest=1[v]", "-map", "[v]", "-t", "20", "-an",
                    "-c:v", "libx264", "-preset", "ultrafast", "-crf", "20", "-g", "30", "-pix_fmt", "yuv420p", path],
                   check=True)


def programme_to_programme(s, d):
    """Each pass of a clip picture: its first frame on the sending programme, then its first on the receiving one."""
    shown, prev = {}, None
    for t, fw, ft, n, _ in s:
        if n is not None and n != prev:
            shown.setdefault(n, []).append(t)
        if n is not None:
            prev = n
    lat, seen = [], set()
    for t, fw, ft, n, _ in d:
        ts = [x for x in shown.get(n, []) if x <= t]
        if not ts or (n, ts[-1]) in seen:
            continue
        seen.add((n, ts[-1]))
        lat.append((t - ts[-1]) * 1000)
    # pictures the sending programme showed (fully inside the receiving window) that the receiving one never did
    passes = [(n, t) for n, ts in shown.items() for t in ts]
    if d:
        lo, hi = d[0][0] + 0.5, d[-1][0] - 0.5
        inside = [(n, t) for n, t in passes if lo <= t <= hi]
        lost = sum(1 for n, t in inside if (n, t) not in seen)
    else:
        inside, lost = [], 0
    return lat, len(seen), len(inside), lost


async def connect(exe, out, settle, window, directions):
    res = dict(load=[loadavg()], runs={})
    clip = f"{out}/clip.mp4"
    make_clip(clip)
    qa, qb = free_port(), free_port()
    A = Zevo(exe, f"{out}/zA", env={"QTWEBENGINE_REMOTE_DEBUGGING": str(qa)})
    B = Zevo(exe, f"{out}/zB", env={"QTWEBENGINE_REMOTE_DEBUGGING": str(qb)})
    try:
        for z in (A, B):
            z.wait_ready()
            z.api("AddInput", Value="Video|" + clip)
        await asyncio.sleep(1.5)
        clips = {}
        for z in (A, B):
            clips[z] = str(max(n for n, (_, kind) in z.inputs().items() if kind == "Video"))
            for f in ("LoopOn", "Play", "ActiveInput"):
                z.api(f, Input=clips[z])
            z.api("StartExternal")
        A.api("AddInput", Value=f"VideoCall|Password={PASSWORD}|VideoSource=Output1|Bandwidth=Default|DebugLogging=True")
        await asyncio.sleep(1.5)
        B.api("AddInput", Value=f"VideoCall|Connect|Address=127.0.0.1:{A.call_port}|Password={PASSWORD}|Name=Caller"
                                "|VideoSource=Output1|Bandwidth=Default|DebugLogging=True")
        t = time.time()
        while not (A.connected() and B.connected()):
            if time.time() > t + 60:
                raise RuntimeError("the copies did not connect within 60 s: " + " | ".join(A.lines()[-2:] + B.lines()[-2:]))
            await asyncio.sleep(0.5)
        res["join_s"] = round(time.time() - t, 1)
        log(f"copies connected after {res['join_s']} s; settling {settle} s")
        await asyncio.sleep(settle)
        pages = {"A": await host_page(qa), "B": await host_page(qb)}
        for direction in directions:
            src, dst = (B, A) if direction == "BtoA" else (A, B)
            sname, dname = ("B", "A") if direction == "BtoA" else ("A", "B")
            calls = [n for n, (_, kind) in dst.inputs().items() if kind == "VideoCall"]
            dst.api("ActiveInput", Input=str(calls[0]))
            src.api("ActiveInput", Input=clips[src])
            await asyncio.sleep(5)
            hp = pages[dname]
            h0 = await host_stats(hp) if hp else {}
            if hp:
                await hp.eval(CLIP_HOOK)
                await hp.eval(HOST_DRAIN)
            sp = pages[sname]
            s0 = {}
            if sp:
                await sp.eval(SEND_HOOK)
                await sp.eval(SEND_DRAIN)
                s0 = await host_stats(sp)
            pres, sent_at = [], []
            ra = src.reader(window, "clip", f"{out}/{direction}-src.json")
            rb = dst.reader(window, "clip", f"{out}/{direction}-dst.json")
            series, before = [], h0
            for _ in range(int(window)):
                await asyncio.sleep(1)
                res["load"].append(loadavg())
                if hp:
                    now = await host_stats(hp)
                    series.append(buffer_sample(before, now, time.time() - t))
                    before = now
                    pres += json.loads(await hp.eval(HOST_DRAIN))
                if sp:
                    sent_at += json.loads(await sp.eval(SEND_DRAIN))
            h1 = before if hp else {}
            s1 = await host_stats(sp) if sp else {}
            sender = {}
            for o1 in s1.get("out", []):
                o0 = next((o for o in s0.get("out", []) if o.get("id") == o1.get("id")), None)
                if not o0:
                    continue
                pk = o1.get("packetsSent", 0) - o0.get("packetsSent", 0)
                fe = o1.get("framesEncoded", 0) - o0.get("framesEncoded", 0)
                sender = dict(pacer_ms_per_packet=1000 * (o1.get("totalPacketSendDelay", 0) - o0.get("totalPacketSendDelay", 0)) / pk
                              if pk else None,
                              encode_ms=1000 * (o1.get("totalEncodeTime", 0) - o0.get("totalEncodeTime", 0)) / fe if fe else None,
                              frames_encoded=fe, packets_per_frame=pk / fe if fe else None,
                              bytes_per_frame=(o1.get("bytesSent", 0) - o0.get("bytesSent", 0)) / fe if fe else None,
                              key_frames=o1.get("keyFramesEncoded", 0) - o0.get("keyFramesEncoded", 0),
                              limit=o1.get("qualityLimitationReason"))
            ra.wait(window + 30)
            rb.wait(window + 30)
            with open(f"{out}/{direction}-src.json") as f:
                sj = json.load(f)
            with open(f"{out}/{direction}-dst.json") as f:
                dj = json.load(f)
            s, d = sj["rows"], dj["rows"]
            lat, matched, inside, lost = programme_to_programme(s, d)
            # the receiving page's presentations: from the sending programme, and on to the receiving one
            to_page, on = [], []
            shown, prev = {}, None
            for t_, fw, ft, n, _ in s:
                if n is not None and n != prev:
                    shown.setdefault(n, []).append(t_ * 1000)
                if n is not None:
                    prev = n
            with open(f"{out}/{direction}-pages.json", "w") as f:
                json.dump(dict(presented=pres, written=sent_at), f)
            written = {}
            for at, n in sent_at:
                written.setdefault(n, []).append(at)
            to_track, track_to_page = [], []
            for n, times in shown.items():
                for t0 in times:
                    w = [x for x in written.get(n, []) if x >= t0]
                    if w and w[0] - t0 < 1000:
                        to_track.append(w[0] - t0)
            for at, n in pres:
                w = [x for x in written.get(n, []) if x <= at]
                if w and at - w[-1] < 1000:
                    track_to_page.append(at - w[-1])
            firsts = {}
            for t_, fw, ft, n, _ in d:
                if n is not None:
                    firsts.setdefault(n, []).append(t_ * 1000)
            seen_pass = set()
            for at, n in pres:
                sent = [x for x in shown.get(n, []) if x <= at]
                if not sent or (n, sent[-1]) in seen_pass:
                    continue
                seen_pass.add((n, sent[-1]))
                to_page.append(at - sent[-1])
                later = [x for x in firsts.get(n, []) if x >= at]
                if later:
                    on.append(later[0] - at)
            dur = d[-1][0] - d[0][0] if len(d) > 1 else 0
            buf = buffer_between(h0, h1)[0] if h0 and h1 else None
            res["runs"][direction] = dict(programme_to_programme=summary(lat), pictures_per_s=matched / dur if dur else 0,
                                          clip_pictures_on_sending_programme=inside, lost=lost,
                                          receiving_host_page_buffer_ms=buf, buffer_series=series,
                                          programme_to_receiving_page=summary(to_page),
                                          receiving_page_to_programme=summary(on),
                                          programme_to_sending_track=summary(to_track), sending_page=sender,
                                          sending_track_to_receiving_page=summary(track_to_page),
                                          not_written=dict(src=slots_missing(s, sj["fps"]), dst=slots_missing(d, dj["fps"])))
            log(f"{direction}: median {res['runs'][direction]['programme_to_programme']['median']} ms, lost {lost} of {inside}")
            for p in (hp, sp):
                if p:
                    await p.eval(UNHOOK)
            dst.api("ActiveInput", Input=clips[dst])
        for p in pages.values():
            if p:
                await p.close()
    finally:
        stop_readers()
        A.stop()
        B.stop()
    with open(f"{out}/connect.json", "w") as f:
        json.dump(res, f, indent=1)
    return res


def fmt(v, spec="%.1f"):
    return "?" if v is None else spec % v


def report_camera(r):
    load = f"{min(r['load']):.0f}-{max(r['load']):.0f}"
    c, h, cp = r.get("camera_to_programme", {}), r.get("presented_to_programme", {}), r.get("camera_to_presented", {})
    print(f"camera to programme: median {fmt(c.get('median'))} ms, p90 {fmt(c.get('p90'))}, n={c.get('n', 0)} (load {load})")
    print(f"  camera to the host page's presentation: median {fmt(cp.get('median'))} ms, p90 {fmt(cp.get('p90'))}")
    print(f"  hand-over, presentation to programme output: median {fmt(h.get('median'))} ms "
          f"({fmt(h.get('frames_median'), '%.2f')} programme frames), p90 {fmt(h.get('p90'))}")
    print(f"  the host page's receive buffer: {fmt(r.get('buffer_at_join'))} ms a frame at join, "
          f"{fmt(r.get('buffer_last_10s'))} over the last 10 s (at {r['settle_s'] + r['window_s']:.0f} s); "
          f"over the window {fmt(r.get('host_receiver', {}).get('buffer_ms_per_frame'))} (the sound's "
          f"{fmt(r.get('host_receiver', {}).get('sound_buffer_ms'))} ms), "
          f"decode {fmt(r.get('host_receiver', {}).get('decode_ms'))} ms a frame")
    print("  buffer a second:", " ".join(fmt(s["buffer_ms"], "%.0f") for s in r.get("buffer_series", [])))
    legacy = [s for s in r.get("buffer_series", []) if "googTargetDelayMs" in s]
    if legacy:
        print("  target delay (jitter+decode+render, min playout):", " ".join(
            f"{s['googTargetDelayMs']}({s.get('googJitterBufferMs')}+{s.get('googMaxDecodeMs')}+{s.get('googRenderDelayMs')}"
            f",min {s.get('googMinPlayoutDelayMs')})"
            for s in legacy[::5]))
    pi = r.get("pictures", {})
    print(f"  pictures: {pi.get('sent')} sent, {pi.get('presented_in_host_page')} presented in the host page "
          f"({pi.get('not_presented_in_host_page')} not), {pi.get('on_programme')} on the programme; lost "
          f"{pi.get('missing_of_presented')} of those presented ({fmt(pi.get('missing_pct_of_presented'), '%.2f')} %), "
          f"{pi.get('missing_of_sent')} of those sent")
    pr = r.get("programme", {})
    print(f"  programme output: {fmt(pr.get('fps'), '%.2f')} frames/s read at {pr.get('rate')} ({pr.get('size')}), "
          f"{pr.get('not_written')} programme frames not written")
    if r.get("zevo_call_line"):
        print(f"  zevo's call line: {r['zevo_call_line']}")
    gs = r.get("guest_sender", {})
    print(f"  guest sends {gs.get('size')} at {fmt(gs.get('fps'))} fps (limit {gs.get('limit')}), "
          f"encode {fmt(gs.get('encode_ms'))} ms a frame, {fmt(gs.get('bytes_per_frame'), '%.0f')} bytes a frame, each packet "
          f"{fmt(gs.get('pacer_ms_per_packet'))} ms in its pacer; {gs.get('frames_encoded')} encoded, {gs.get('frames_sent')} sent")
    if r.get("return"):
        rt = r["return"]
        print(f"  return picture: {rt['sent']} sent by the host page, {rt['decoded_by_guest']} decoded by the guest ({rt['size']})")
    print(f"  the program's own stamp: median {fmt(r.get('program_stamp', {}).get('median'))} ms")
    for title, sy in (("a file input's", r.get("clip_sync")), ("the call's", r.get("sync"))):
        if not sy:
            continue
        if sy.get("error") or not sy.get("n"):
            print(f"  {title} sound against picture on the recording: not measured ({sy.get('error') or 'no flash paired with a beep'}; "
                  f"{sy.get('flashes')} flashes, {sy.get('beeps')} beeps)")
        else:
            print(f"  {title} sound against picture on the recording (sound minus picture, above 0 the sound trails): median "
                  f"{fmt(sy['median'])} ms, p10 {fmt(sy['p10'])}, p90 {fmt(sy['p90'])} (spread {fmt(sy['spread_p10_p90'])}), "
                  f"min {fmt(sy['min'])}, max {fmt(sy['max'])}; {sy['paired']} of {sy['flashes']} flashes paired "
                  f"({sy['beeps']} beeps), frames of {fmt(sy['frame_ms'])} ms (load {load})")
    if r.get("call_sound_ring"):
        print(f"  the call's sound in its mixer ring (recording log): {r['call_sound_ring']}")
    if r.get("guest_to_page_tap", {}).get("n"):
        g = r["guest_to_page_tap"]
        print(f"  the beep at the host page's sound tap (its messages to the program) after the guest drew the flash: "
              f"median {fmt(g['median'])} ms, p10 {fmt(g['p10'])}, p90 {fmt(g['p90'])} (the picture's presentation there: "
              f"median {fmt(r.get('camera_to_presented', {}).get('median'))} ms)")
    cpu = r.get("cpu_with_call")
    base = r.get("cpu_without_call")
    print(f"  zevo's process tree: {fmt(cpu, '%.2f')} cores with the call"
          + (f", {fmt(base, '%.2f')} without ({cpu - base:+.2f})" if base is not None and cpu is not None else ""))


def report_connect(r):
    load = f"{min(r['load']):.0f}-{max(r['load']):.0f}"
    for direction, run in r["runs"].items():
        p = run["programme_to_programme"]
        print(f"Connect {direction}, programme to programme: median {fmt(p['median'])} ms, p90 {fmt(p['p90'])}, n={p['n']}, "
              f"{run['pictures_per_s']:.1f} clip pictures/s; lost {run['lost']} of {run['clip_pictures_on_sending_programme']}; "
              f"receiving host page's buffer {fmt(run['receiving_host_page_buffer_ms'])} ms a frame; programme frames "
              f"not written {run['not_written']} (load {load})")
        a, b = run.get("programme_to_receiving_page", {}), run.get("receiving_page_to_programme", {})
        print(f"  sending programme to the receiving host page's presentation: median {fmt(a.get('median'))} ms, "
              f"p90 {fmt(a.get('p90'))}; from there to the receiving programme: median {fmt(b.get('median'))} ms, "
              f"p90 {fmt(b.get('p90'))}")
        a, b = run.get("programme_to_sending_track", {}), run.get("sending_track_to_receiving_page", {})
        if a.get("n"):
            print(f"  of which sending programme to the sending page's track: median {fmt(a.get('median'))} ms; "
                  f"track to the receiving page's presentation: median {fmt(b.get('median'))} ms")
        sp = run.get("sending_page") or {}
        if sp:
            print(f"  the sending page: encode {fmt(sp.get('encode_ms'))} ms a frame, {fmt(sp.get('bytes_per_frame'), '%.0f')} "
                  f"bytes in {fmt(sp.get('packets_per_frame'))} packets a frame, each {fmt(sp.get('pacer_ms_per_packet'))} ms "
                  f"in the pacer; {sp.get('key_frames')} key frames; limit {sp.get('limit')}")
        legacy = [s for s in run.get("buffer_series", []) if "googTargetDelayMs" in s]
        if legacy:
            last = legacy[-1]
            print(f"  receiving page at the end: target delay {last['googTargetDelayMs']} ms (jitter "
                  f"{last.get('googJitterBufferMs')}, decode {last.get('googMaxDecodeMs')}, render "
                  f"{last.get('googRenderDelayMs')}, minimum playout {last.get('googMinPlayoutDelayMs')})")


def run(args):
    """The camera and programmes modes of call_trial.py."""
    PORTS[0] = args.ports
    if os.geteuid() != 0:
        sys.exit("each zevo needs a mount namespace of its own (a private /dev/shm): run as root")
    if args.cpus:
        cpus = set()
        for part in args.cpus.split(","):
            a, _, b = part.partition("-")
            cpus.update(range(int(a), int(b or a) + 1))
        os.sched_setaffinity(0, cpus)
    exe = os.path.join(os.path.abspath(args.build), "app/zevo")
    out = os.path.abspath(args.out or f"call-{args.mode}-{time.strftime('%H%M%S')}")
    os.makedirs(out, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if args.mode == "camera":
        r = asyncio.run(camera(exe, out, args.settle, args.seconds, args.baseline, args.sync))
        report_camera(r)
    else:
        r = asyncio.run(connect(exe, out, args.settle, args.seconds,
                                ["BtoA", "AtoB"] if args.direction == "both" else [args.direction]))
        report_connect(r)
    print(f"measurements in {out}")
