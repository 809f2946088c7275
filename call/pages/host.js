// The host page of one call input. It holds the WebRTC connection with the
// guest's page (or, in the "remote" role, with another system's host page),
// shows the guest's picture or the waiting card, posts the guest's sound to
// the program as PCM16 text and sends the return picture and sound, which
// arrive through shared buffers, back to the guest. Signalling,
// configuration and return feeds come only through the web host's bridge.
(function () {
  'use strict';
  var bridge = (window.chrome && window.chrome.webview) || window.__zevoWebView;
  if (!bridge) return;
  var pages = window.zevoPages;

  var T_REMOTE = '{{trjs:상대에게 연결하는 중}}';
  var T_LINK = '{{trjs:링크(QR 코드)로 연결하기를 기다리는 중}}';
  var T_GUEST = '{{trjs:게스트를 기다리는 중}}';
  var T_CONNECTING = '{{trjs:연결하는 중}}';
  var T_FAILED = '{{trjs:연결하지 못했습니다 (방화벽이 UDP를 막고 있을 수 있습니다)}}';
  var T_NOADDRESS = '{{trjs:이 컴퓨터에서 통화에 쓸 네트워크 주소를 찾지 못했습니다 (네트워크 연결을 확인하세요)}}';

  var FRAMES = 960; // frames the return sound's pump catches up to after a stall (20 ms)
  var TAP_FRAMES = 480; // frames of one PCM message of the guest's sound (10 ms)

  var cfg = null;
  var role = 'host';
  var pc = null;
  var sid = 0;
  var pending = [];
  var remoteStream = null;
  var outStream = null;
  var guestName = '';

  var audioSetup = null;
  var ctx = null;
  var tap = null;
  var tapSource = null;
  var player = null;
  var returnAudioTrack = null;

  var rv = null; // the return video: {track, writer} or {track, canvas, g}

  var videoBuf = null;
  var videoDesc = null;
  var audioBuf = null;
  var audioWords = null;
  var audioFrames = null;
  var readPos = -1;
  var pumpTimer = 0;
  var reading = false;
  var waitingFrame = null;
  var replacedFrames = 0; // return frames a newer one replaced before they were read

  var localCandidates = 0; // of the current connection
  var statsTimer = 0;
  var prevStats = null;
  var netRoute = null;
  var returnOn = true;

  function send(message) {
    bridge.postMessage(JSON.stringify(message));
  }
  function errorText(e) {
    return e && e.message ? String(e.message) : String(e);
  }
  function reportError(prefix, e) {
    send({ t: 'error', text: prefix + errorText(e) });
  }
  function log() {
    if (cfg && cfg.debug) send({ t: 'log', text: Array.prototype.slice.call(arguments).join(' ') });
  }
  function el(id) {
    return document.getElementById(id);
  }

  window.addEventListener('error', function (e) {
    send({ t: 'error', text: String(e.message || '') + ' @' + (e.lineno || 0) });
  });
  window.addEventListener('unhandledrejection', function (e) {
    send({ t: 'error', text: 'promise: ' + errorText(e.reason) });
  });

  // --- card and configuration ----------------------------------------------

  function setCard(state) {
    var body = document.body.classList;
    if (state === 'waiting') {
      body.add('idle');
      body.remove('live');
      el('status').textContent = role === 'remote' ? T_REMOTE : cfg && cfg.remote ? T_LINK : T_GUEST;
      el('name').textContent = '';
    } else if (state === 'connecting') {
      body.remove('idle');
      body.remove('live');
      el('status').textContent = T_CONNECTING;
      el('name').textContent = guestName;
    } else if (state === 'connected') {
      body.add('live');
      body.remove('idle');
    }
  }

  function setWordmark() {
    var mark = el('app');
    mark.textContent = '';
    if (cfg.cardWord) {
      var brand = document.createElement('span');
      brand.className = 'brand';
      brand.textContent = cfg.app || '';
      var word = document.createElement('span');
      word.className = 'word';
      word.textContent = cfg.cardWord;
      mark.appendChild(brand);
      mark.appendChild(word);
    } else {
      mark.textContent = cfg.card || (cfg.app || '') + ' CONNECT';
    }
  }

  function returnKbps(c) {
    return c && c.returnVideo ? Number(c.returnVideo.kbps) || 0 : 0;
  }
  function maxFps() {
    return (cfg && cfg.returnVideo && Number(cfg.returnVideo.maxFps)) || 30;
  }

  function applyConfig(m) {
    var first = !cfg;
    var oldKbps = returnKbps(cfg);
    cfg = m;
    role = m.role || 'host';
    document.body.classList.toggle('blank', m.blank === true);
    document.body.classList.add('configured');
    setWordmark();
    if (first || (!pc && !guestName)) setCard('waiting');
    if (!pumpTimer) pumpTimer = setInterval(pump, 10);
    audioGraph().catch(function (e) {
      reportError('audio: ', e);
    });
    if (pc && returnKbps(cfg) !== oldKbps) applySenderParams();
  }

  // --- audio graph -----------------------------------------------------------

  var WORKLET = [
    'class PcmTap extends AudioWorkletProcessor {',
    '  constructor() { super(); this.buf = new Int16Array(' + TAP_FRAMES * 2 + '); this.n = 0; }',
    '  process(inputs) {',
    '    var input = inputs[0];',
    '    if (!input || !input.length) return true;',
    '    var l = input[0], r = input.length > 1 ? input[1] : l;',
    '    for (var i = 0; i < l.length; ++i) {',
    '      var a = l[i] < -1 ? -1 : l[i] > 1 ? 1 : l[i];',
    '      var b = r[i] < -1 ? -1 : r[i] > 1 ? 1 : r[i];',
    '      this.buf[this.n * 2] = Math.round(a * 32767);',
    '      this.buf[this.n * 2 + 1] = Math.round(b * 32767);',
    '      if (++this.n === ' + TAP_FRAMES + ') {',
    '        this.port.postMessage(this.buf.buffer, [this.buf.buffer]);',
    '        this.buf = new Int16Array(' + TAP_FRAMES * 2 + '); this.n = 0;',
    '      }',
    '    }',
    '    return true;',
    '  }',
    '}',
    'registerProcessor("pcm-tap", PcmTap);',
    'class RingPlayer extends AudioWorkletProcessor {',
    '  constructor() {',
    '    super();',
    '    this.size = 48000; this.ring = new Float32Array(96000); this.w = 0; this.r = 0; this.fill = 0;',
    '    this.primed = false; this.target = 2880; this.ratio = 1; this.frac = 0;',
    '    this.port.onmessage = (e) => this.push(e.data);',
    '  }',
    '  push(data) {',
    '    var frames = data.length >> 1, size = this.size, ring = this.ring;',
    '    for (var i = 0; i < frames; ++i) {',
    '      ring[this.w * 2] = data[i * 2]; ring[this.w * 2 + 1] = data[i * 2 + 1];',
    '      this.w = (this.w + 1) % size;',
    '    }',
    '    this.fill += frames;',
    '    if (this.fill > size - 256) {',
    '      this.fill = this.target; this.r = (this.w - this.target + size) % size; this.frac = 0;',
    '    }',
    '  }',
    '  process(inputs, outputs) {',
    '    var out = outputs[0], L = out[0], R = out.length > 1 ? out[1] : null, n = L.length;',
    '    var silence = () => { L.fill(0); if (R) R.fill(0); return true; };',
    '    if (!this.primed) { if (this.fill < this.target) return silence(); this.primed = true; }',
    '    var e = (this.fill - this.target) / this.target;',
    '    var want = Math.min(1.005, Math.max(0.995, 1 + e * 0.01));',
    '    this.ratio += (want - this.ratio) * 0.05;',
    '    if (this.fill < Math.ceil(this.frac + n * this.ratio) + 2) {',
    '      this.primed = false; this.ratio = 1; this.frac = 0; return silence();',
    '    }',
    '    var size = this.size, ring = this.ring, pos = this.frac;',
    '    for (var i = 0; i < n; ++i) {',
    '      var k = Math.floor(pos), f = pos - k;',
    '      var a = ((this.r + k) % size) * 2, b = ((this.r + k + 1) % size) * 2;',
    '      L[i] = ring[a] * (1 - f) + ring[b] * f;',
    '      if (R) R[i] = ring[a + 1] * (1 - f) + ring[b + 1] * f;',
    '      pos += this.ratio;',
    '    }',
    '    var used = Math.floor(pos);',
    '    this.r = (this.r + used) % size; this.frac = pos - used; this.fill -= used;',
    '    return true;',
    '  }',
    '}',
    'registerProcessor("ring-player", RingPlayer);'
  ].join('\n');

  function base64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 32768) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 32768)));
    }
    return btoa(parts.join(''));
  }

  function audioGraph() {
    if (audioSetup) return audioSetup;
    audioSetup = (async function () {
      ctx = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
      var url = URL.createObjectURL(new Blob([WORKLET], { type: 'application/javascript' }));
      try {
        await ctx.audioWorklet.addModule(url);
      } finally {
        URL.revokeObjectURL(url);
      }
      tap = new AudioWorkletNode(ctx, 'pcm-tap', {
        numberOfInputs: 1,
        numberOfOutputs: 1,
        outputChannelCount: [2],
        channelCount: 2,
        channelCountMode: 'explicit'
      });
      var silent = ctx.createGain();
      silent.gain.value = 0;
      tap.connect(silent);
      silent.connect(ctx.destination);
      tap.port.onmessage = function (e) {
        bridge.postMessage('A' + base64(new Uint8Array(e.data)));
      };
      player = new AudioWorkletNode(ctx, 'ring-player', { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      var destination = ctx.createMediaStreamDestination();
      destination.channelCount = 2;
      player.connect(destination);
      returnAudioTrack = destination.stream.getAudioTracks()[0];
      if (ctx.state !== 'running') ctx.resume().catch(function () {});
    })();
    return audioSetup;
  }

  function attachTap(track) {
    audioGraph().then(function () {
      if (tapSource) tapSource.disconnect();
      tapSource = ctx.createMediaStreamSource(new MediaStream([track]));
      tapSource.connect(tap);
    }).catch(function () {});
  }

  // The return sound: every 10 ms the frames the program wrote since the
  // last pump go to the ring player.
  function pump() {
    if (!audioWords || !player) return;
    var w = audioWords[1] >>> 0;
    var capacity = audioWords[2] >>> 0;
    if (!capacity) return;
    if (readPos < 0) {
      readPos = w;
      return;
    }
    var available = (w - readPos) >>> 0;
    if (!available) return;
    if (available > capacity) {
      readPos = (w - FRAMES) >>> 0;
      available = FRAMES;
    }
    var out = new Float32Array(available * 2);
    for (var i = 0; i < available; ++i) {
      var index = (((readPos + i) >>> 0) % capacity) * 2;
      out[i * 2] = audioFrames[index];
      out[i * 2 + 1] = audioFrames[index + 1];
    }
    readPos = w;
    player.port.postMessage(out, [out.buffer]);
  }

  bridge.addEventListener('sharedbufferreceived', function (e) {
    var d = e.additionalData || {};
    var buffer = e.getBuffer();
    if (d.kind === 'video') {
      if (videoBuf && videoBuf !== buffer) bridge.releaseBuffer(videoBuf);
      videoBuf = buffer;
      videoDesc = d;
    } else if (d.kind === 'audio') {
      if (audioBuf && audioBuf !== buffer) bridge.releaseBuffer(audioBuf);
      audioBuf = buffer;
      audioWords = new Uint32Array(buffer, 0, 16);
      audioFrames = new Float32Array(buffer, 64, Math.max(0, Math.floor(Number(d.frames) || 0)) * 2);
      readPos = -1;
    }
  });

  // --- return video ------------------------------------------------------------

  function returnVideoTrack() {
    if (rv) return rv.track;
    var r = cfg && cfg.returnVideo;
    if (!r || !r.enabled) return null;
    if (typeof window.MediaStreamTrackGenerator === 'function' && typeof window.VideoFrame === 'function') {
      var generator = new MediaStreamTrackGenerator({ kind: 'video' });
      rv = { track: generator, writer: generator.writable.getWriter() };
    } else {
      var canvas = document.createElement('canvas');
      canvas.width = r.w;
      canvas.height = r.h;
      var stream = canvas.captureStream(Number(r.maxFps) || 30);
      rv = { track: stream.getVideoTracks()[0], canvas: canvas, g: canvas.getContext('2d') };
    }
    return rv.track;
  }

  // A return picture's planes: w x h luma, then U and V of (w + 1) / 2 x
  // (h + 1) / 2 each, as the return-video buffer's slots hold them.
  function planeBytes(w, h) {
    return w * h + 2 * Math.ceil(w / 2) * Math.ceil(h / 2);
  }

  function draw(planes, w, h) {
    if (rv.writer) {
      if (!(rv.writer.desiredSize > 0)) return;
      var cw = Math.ceil(w / 2);
      var frame = new VideoFrame(planes, {
        format: 'I420',
        codedWidth: w,
        codedHeight: h,
        layout: [
          { offset: 0, stride: w },
          { offset: w * h, stride: cw },
          { offset: w * h + cw * Math.ceil(h / 2), stride: cw }
        ],
        timestamp: Math.round(performance.now() * 1000)
      });
      rv.writer.write(frame).catch(function (e) {
        log('return frame', errorText(e));
      });
      return;
    }
    if (rv.canvas.width !== w || rv.canvas.height !== h) {
      rv.canvas.width = w;
      rv.canvas.height = h;
    }
    rv.g.putImageData(toImage(planes, w, h), 0, 0);
  }

  // The planes as pixels (BT.601, limited range), for a canvas.
  function toImage(planes, w, h) {
    var image = new ImageData(w, h);
    var px = image.data;
    var cw = Math.ceil(w / 2);
    var u0 = w * h;
    var v0 = u0 + cw * Math.ceil(h / 2);
    for (var y = 0; y < h; ++y) {
      for (var x = 0; x < w; ++x) {
        var c = (y >> 1) * cw + (x >> 1);
        var l = 1.164 * (planes[y * w + x] - 16);
        var u = planes[u0 + c] - 128;
        var v = planes[v0 + c] - 128;
        var at = (y * w + x) * 4;
        px[at] = l + 1.596 * v;
        px[at + 1] = l - 0.392 * u - 0.813 * v;
        px[at + 2] = l + 2.017 * u;
        px[at + 3] = 255;
      }
    }
    return image;
  }

  function slotAt(s) {
    return 64 + s * (16 + planeBytes(videoDesc.w, videoDesc.h));
  }

  function readFrame(m) {
    reading = true;
    var buffer = videoBuf;
    var length = 16 + planeBytes(m.w, m.h);
    bridge.readSharedBuffer(buffer, slotAt(m.s), length).then(function (bytes) {
      if (buffer === videoBuf && new DataView(bytes).getUint32(0, true) === m.seq >>> 0)
        draw(new Uint8Array(bytes, 16, length - 16), m.w, m.h);
    }).catch(function (e) {
      log('return frame', errorText(e));
    }).then(function () {
      reading = false;
      var next = waitingFrame;
      waitingFrame = null;
      if (next) onFrame(next);
    });
  }

  function onFrame(m) {
    if (!videoBuf || !videoDesc || !rv) return;
    if (!(m.w > 0 && m.h > 0 && m.w <= videoDesc.w && m.h <= videoDesc.h && m.s >= 0 && m.s < 3)) return;
    if (typeof bridge.readSharedBuffer === 'function') {
      if (!reading) readFrame(m);
      else {
        if (waitingFrame) replacedFrames += 1;
        waitingFrame = m;
      }
      return;
    }
    var at = slotAt(m.s);
    if (new Uint32Array(videoBuf, at, 1)[0] !== m.seq >>> 0) return;
    draw(new Uint8Array(videoBuf.slice(at + 16, at + 16 + planeBytes(m.w, m.h))), m.w, m.h);
  }

  // --- SDP ---------------------------------------------------------------------

  var fmtpHas = pages.fmtpHas;
  var fmtpAdd = pages.fmtpAdd;
  var opusStereo = pages.opusStereo;

  function startBitrate(lines, kbps, withMin) {
    var out = [];
    var video = {};
    lines.forEach(function (l) {
      var m = /^a=rtpmap:(\d+) (VP8|VP9|H264|AV1)\/90000/i.exec(l);
      if (m) video[m[1]] = true;
    });
    var withFmtp = {};
    lines.forEach(function (l) {
      var m = /^a=fmtp:(\d+)/.exec(l);
      if (m) withFmtp[m[1]] = true;
    });
    var text = 'x-google-start-bitrate=' + kbps + (withMin ? ';x-google-min-bitrate=' + Math.round(kbps / 4) : '');
    lines.forEach(function (l) {
      var f = /^a=fmtp:(\d+)/.exec(l);
      if (f && video[f[1]] && !fmtpHas(l, 'x-google-start-bitrate')) l = fmtpAdd(l, text);
      out.push(l);
      var r = /^a=rtpmap:(\d+) /.exec(l);
      if (r && video[r[1]] && !withFmtp[r[1]]) out.push('a=fmtp:' + r[1] + ' ' + text);
    });
    return out;
  }

  function receiveLimit(lines, kbps) {
    var m = -1;
    for (var i = 0; i < lines.length; ++i) {
      if (lines[i].indexOf('m=video') === 0) {
        m = i;
        break;
      }
    }
    if (m < 0) return lines;
    var end = m + 1;
    while (end < lines.length && /^[icb]=/.test(lines[end])) ++end;
    var head = lines.slice(m + 1, end).filter(function (l) {
      return l.indexOf('b=AS:') !== 0;
    });
    head.push('b=AS:' + kbps);
    return lines.slice(0, m + 1).concat(head, lines.slice(end));
  }

  function mungeSdp(sdp) {
    var lines = opusStereo(String(sdp).split('\r\n'));
    var maxKbps = Number(cfg && cfg.remoteMaxKbps) || 0;
    if (maxKbps > 0) lines = receiveLimit(lines, maxKbps);
    var start = Number(cfg && cfg.remoteStartKbps) || 0;
    if (cfg && cfg.remote && start > 0) lines = startBitrate(lines, start, true);
    return lines.join('\r\n');
  }

  // The other side's description with its sound in a stream of its own:
  // the engine then keeps the picture and the sound apart rather than
  // holding the picture back to the sound's delay (lip sync), which grows
  // the picture's receive buffer to the sound's over the first seconds of
  // a call. The sound leaves this page for the program's mixer anyway, on
  // a time line of its own. Stream ids of the sound's sections (its
  // "a=msid:" and "a=ssrc:... msid:" lines) get a suffix; a section
  // without a stream ("-") stays.
  function apartSdp(sdp) {
    var audio = false;
    return String(sdp).split('\r\n').map(function (l) {
      if (l.indexOf('m=') === 0) audio = l.indexOf('m=audio') === 0;
      if (!audio) return l;
      return l.replace(/^(a=msid:|a=ssrc:\d+ msid:)(\S+)/, function (all, head, stream) {
        return stream === '-' ? all : head + stream + '-sound';
      });
    }).join('\r\n');
  }

  function returnStartBitrate(sdp) {
    var r = cfg && cfg.returnVideo;
    if (!cfg || !cfg.remote || !r || !r.enabled) return sdp;
    return startBitrate(String(sdp).split('\r\n'), Math.round(0.75 * (Number(r.kbps) || 0)), false).join('\r\n');
  }

  // --- peer connection ---------------------------------------------------------

  // Video codecs in the order this page wants them: H.264 (Constrained
  // Baseline, packetization mode 1, then the other H.264 forms) before the
  // rest. The web engine's H.264 encoder runs on one thread, where its VP8
  // encoder runs three at 720p that wait for each other by spinning, which
  // on a busy computer costs more than a core; a peer without H.264 still
  // gets VP8.
  function preferH264(transceiver) {
    if (typeof transceiver.setCodecPreferences !== 'function' || typeof RTCRtpReceiver.getCapabilities !== 'function')
      return;
    var capabilities = RTCRtpReceiver.getCapabilities('video');
    if (!capabilities || !capabilities.codecs) return;
    var rank = function (c) {
      if (!/^video\/h264$/i.test(c.mimeType)) return 2;
      var line = c.sdpFmtpLine || '';
      return /packetization-mode=1/.test(line) && /profile-level-id=42e0/i.test(line) ? 0 : 1;
    };
    var codecs = capabilities.codecs.map(function (c, i) {
      return { codec: c, rank: rank(c), at: i };
    }).sort(function (a, b) {
      return a.rank - b.rank || a.at - b.at;
    }).map(function (x) {
      return x.codec;
    });
    try {
      transceiver.setCodecPreferences(codecs);
    } catch (e) {
      log('codec preferences', errorText(e));
    }
  }

  function rtcConfig() {
    return {
      iceServers: (cfg && cfg.iceServers) || [],
      bundlePolicy: 'max-bundle',
      iceTransportPolicy: cfg && cfg.icePolicy === 'relay' ? 'relay' : 'all'
    };
  }

  function closePc() {
    if (!pc) return;
    var c = pc;
    pc = null;
    pages.closePeer(c);
  }

  function onTrack(e) {
    var track = e.track;
    if (!remoteStream) remoteStream = new MediaStream();
    pages.replaceTrack(remoteStream, track);
    var video = el('remote');
    if (video.srcObject !== remoteStream) video.srcObject = remoteStream;
    video.play().catch(function () {});
    if (track.kind === 'audio') attachTap(track);
    else watchPresented(video);
    if (cfg && cfg.lowLatency && e.receiver) {
      try {
        e.receiver.jitterBufferTarget = 0;
      } catch (x) {
      }
      try {
        e.receiver.playoutDelayHint = 0;
      } catch (x) {
      }
    }
  }

  function onConnectionState(state) {
    if (state === 'connected') {
      setCard('connected');
      send({ t: 'state', state: 'connected', message: '' });
      startStats();
    } else if (state === 'failed') {
      setCard('connecting');
      send({ t: 'state', state: 'failed', message: T_FAILED });
    } else if (state === 'connecting' || state === 'disconnected') {
      setCard('connecting');
      send({ t: 'state', state: 'connecting', message: '' });
    }
  }

  function createPc(callNumber) {
    var c = new RTCPeerConnection(rtcConfig());
    localCandidates = 0;
    resetPresented();
    pages.watchPeer(c, function () {
      return pc === c;
    }, {
      candidate: function (candidate) {
        localCandidates += 1;
        send({ t: 'signal', data: { t: 'ice', sid: callNumber, candidate: candidate } });
      },
      track: onTrack,
      state: onConnectionState
    });
    // A connection that found no address of its own to offer can never
    // connect: it says so rather than waiting.
    c.onicegatheringstatechange = function () {
      if (pc !== c || c.iceGatheringState !== 'complete' || localCandidates > 0) return;
      setCard('connecting');
      el('status').textContent = T_NOADDRESS;
      send({ t: 'state', state: 'failed', message: T_NOADDRESS });
    };
    pending = [];
    outStream = new MediaStream();
    return c;
  }

  function addPending(c) {
    var queued = pending;
    pending = [];
    queued.forEach(function (candidate) {
      c.addIceCandidate(candidate).catch(function (e) {
        reportError('signal: ', e);
      });
    });
  }

  function applySenderParams() {
    if (!pc) return;
    var kbps = returnKbps(cfg);
    pc.getSenders().forEach(function (sender) {
      if (!sender.track || sender.track.kind !== 'video') return;
      var p = sender.getParameters();
      if (!p.encodings || !p.encodings.length) return;
      if (kbps > 0) p.encodings[0].maxBitrate = kbps * 1000;
      p.encodings[0].maxFramerate = maxFps();
      p.encodings[0].active = returnOn;
      if (cfg && cfg.remote) p.degradationPreference = 'maintain-resolution';
      sender.setParameters(p).catch(function (e) {
        log('sender parameters', errorText(e));
      });
    });
  }

  async function makeOffer() {
    await audioGraph();
    closePc();
    sid += 1;
    var number = sid;
    var c = (pc = createPc(number));
    var video = returnVideoTrack();
    if (video) {
      preferH264(c.addTransceiver(video, {
        direction: 'sendrecv',
        streams: [outStream],
        sendEncodings: [{ maxBitrate: returnKbps(cfg) * 1000, maxFramerate: maxFps() }]
      }));
    } else {
      preferH264(c.addTransceiver('video', { direction: 'recvonly' }));
    }
    if (cfg && cfg.returnAudio && returnAudioTrack)
      c.addTransceiver(returnAudioTrack, { direction: 'sendrecv', streams: [outStream] });
    else c.addTransceiver('audio', { direction: 'recvonly' });
    var offer = await c.createOffer();
    if (number !== sid) return;
    await c.setLocalDescription({ type: 'offer', sdp: mungeSdp(offer.sdp) });
    if (number !== sid) return;
    send({ t: 'signal', data: { t: 'sdp', sid: number, sdp: { type: 'offer', sdp: c.localDescription.sdp } } });
    setCard('connecting');
    send({ t: 'state', state: 'connecting', message: '' });
  }

  function onGuest(m) {
    guestName = typeof m.name === 'string' ? m.name : '';
    setCard('connecting');
    if (role !== 'host') return;
    makeOffer().catch(function (e) {
      send({ t: 'state', state: 'failed', message: errorText(e) });
      reportError('offer: ', e);
    });
  }

  async function answerOffer(number, sdp) {
    // The connection and its number come first, so that candidates which
    // arrive while the audio graph is still being built wait in the queue.
    if (!pc || number !== sid) {
      closePc();
      sid = number;
      pc = createPc(number);
    }
    var c = pc;
    await audioGraph();
    if (pc !== c) return;
    await c.setRemoteDescription({ type: 'offer', sdp: apartSdp(sdp) });
    var transceivers = c.getTransceivers();
    for (var i = 0; i < transceivers.length; ++i) {
      var t = transceivers[i];
      var kind = t.receiver.track.kind;
      var track = kind === 'video' ? returnVideoTrack() : cfg && cfg.returnAudio ? returnAudioTrack : null;
      if (track) {
        await t.sender.replaceTrack(track);
        if (typeof t.sender.setStreams === 'function') t.sender.setStreams(outStream);
        t.direction = 'sendrecv';
      } else {
        t.direction = 'recvonly';
      }
      if (kind === 'video') preferH264(t);
    }
    var answer = await c.createAnswer();
    if (number !== sid || pc !== c) return;
    await c.setLocalDescription({ type: 'answer', sdp: mungeSdp(answer.sdp) });
    if (number !== sid || pc !== c) return;
    send({ t: 'signal', data: { t: 'sdp', sid: number, sdp: { type: 'answer', sdp: c.localDescription.sdp } } });
    addPending(c);
    applySenderParams();
    setCard('connecting');
    send({ t: 'state', state: 'connecting', message: '' });
  }

  function onSignal(d) {
    if (!d || typeof d !== 'object') return;
    var fail = function (e) {
      reportError('signal: ', e);
    };
    if (d.t === 'sdp' && d.sdp && typeof d.sdp === 'object') {
      var number = Number(d.sid);
      if (d.sdp.type === 'answer') {
        if (!pc || number !== sid) return;
        var c = pc;
        c.setRemoteDescription({ type: 'answer', sdp: apartSdp(returnStartBitrate(d.sdp.sdp)) }).then(function () {
          if (pc !== c) return;
          addPending(c);
          applySenderParams();
        }).catch(fail);
      } else if (d.sdp.type === 'offer') {
        answerOffer(number, String(d.sdp.sdp || '')).catch(fail);
      }
    } else if (d.t === 'ice') {
      if (!d.candidate) return;
      if (d.sid !== undefined && d.sid !== null && Number(d.sid) !== sid) return;
      if (pc && pc.remoteDescription) pc.addIceCandidate(d.candidate).catch(fail);
      else pending.push(d.candidate);
    } else if (d.t === 'bye') {
      hangUp();
    }
  }

  function hangUp() {
    closePc();
    pending = [];
    resetPresented();
    prevStats = null;
    netRoute = null;
    if (statsTimer) clearInterval(statsTimer);
    statsTimer = 0;
    var video = el('remote');
    video.srcObject = null;
    remoteStream = null;
    if (tapSource) tapSource.disconnect();
    tapSource = null;
    guestName = '';
    setCard('waiting');
  }

  // --- the guest's pictures the page never showed --------------------------------

  // The video element tells, once a pass of the page's rendering, the RTP
  // time (90 kHz, from the guest's camera clock) of the newest picture it
  // presented and how many it has presented in all (the compositor
  // presents pictures between two such passes too). A camera's pictures
  // come at a steady interval, so the time between two passes holds as many
  // of the guest's pictures as intervals fit in it: those beyond the ones
  // presented meanwhile never reached this page (lost on the network or in
  // the receiver). The interval is the median of the last ones; intervals
  // that are not steady (a screen that sends only when it changes) count
  // nothing. A gap of more than 10 s is a new stream of the guest's.
  function steadyInterval(gaps) {
    if (gaps.length < 15) return 0;
    var sorted = gaps.slice().sort(function (a, b) {
      return a - b;
    });
    var q1 = sorted[Math.floor(sorted.length / 4)];
    var median = sorted[Math.floor(sorted.length / 2)];
    var q3 = sorted[Math.floor((3 * sorted.length) / 4)];
    return q1 >= 0.75 * median && q3 <= 1.25 * median ? median : 0;
  }

  // Counts the pictures missing between the RTP times of presented ones.
  function PresentedPictures() {
    this.last = -1;
    this.presented = -1;
    this.gaps = [];
    this.lost = 0;
  }
  // rtp: the newest presented picture's RTP time; presented: the pictures
  // presented in all (one more than the last time when not known).
  PresentedPictures.prototype.note = function (rtp, presented) {
    if (typeof rtp !== 'number' || !isFinite(rtp)) return;
    var now = rtp >>> 0;
    var known = typeof presented === 'number' && isFinite(presented);
    var shown = known && this.presented >= 0 ? presented - this.presented : 1;
    if (known) this.presented = presented;
    if (this.last < 0) {
      this.last = now;
      return;
    }
    var ticks = (now - this.last) >>> 0;
    // The same picture again, or an older one.
    if (ticks === 0 || ticks >= 0x80000000) return;
    this.last = now;
    var ms = ticks / 90;
    if (ms > 10000 || !(shown >= 1)) return;
    var interval = steadyInterval(this.gaps);
    this.gaps.push(ms / shown);
    if (this.gaps.length > 60) this.gaps.shift();
    if (interval > 0 && ms >= (shown + 0.5) * interval) this.lost += Math.round(ms / interval) - shown;
  };

  var presented = new PresentedPictures();
  var watchingVideo = false;

  function resetPresented() {
    presented = new PresentedPictures();
  }

  function watchPresented(video) {
    if (watchingVideo || typeof video.requestVideoFrameCallback !== 'function') return;
    watchingVideo = true;
    var step = function (now, metadata) {
      if (metadata) presented.note(metadata.rtpTimestamp, metadata.presentedFrames);
      video.requestVideoFrameCallback(step);
    };
    video.requestVideoFrameCallback(step);
  }

  // --- statistics ----------------------------------------------------------------

  function startStats() {
    if (!statsTimer) statsTimer = setInterval(sampleStats, 1000);
  }

  function diff(a, b, key) {
    return (Number(a[key]) || 0) - (Number(b[key]) || 0);
  }
  function jitterMs(now, before) {
    var emitted = diff(now, before, 'jitterBufferEmittedCount');
    return emitted > 0 ? Math.round((diff(now, before, 'jitterBufferDelay') / emitted) * 1000) : 0;
  }
  function lossPct(now, before) {
    var lost = Math.max(0, diff(now, before, 'packetsLost'));
    var received = diff(now, before, 'packetsReceived');
    return received + lost > 0 ? (100 * lost) / (received + lost) : 0;
  }

  function sampleStats() {
    var c = pc;
    if (!c) return;
    c.getStats().then(function (report) {
      if (pc !== c) return;
      var s = { at: performance.now(), video: null, audio: null, out: null, pair: null, local: null, remote: null };
      report.forEach(function (r) {
        if (r.type === 'inbound-rtp' && r.kind === 'video') s.video = r;
        else if (r.type === 'inbound-rtp' && r.kind === 'audio') s.audio = r;
        else if (r.type === 'outbound-rtp' && r.kind === 'video') s.out = r;
        else if (r.type === 'candidate-pair' && r.state === 'succeeded' && (r.nominated || r.selected)) s.pair = r;
      });
      if (s.pair) {
        s.local = report.get(s.pair.localCandidateId) || null;
        s.remote = report.get(s.pair.remoteCandidateId) || null;
      }
      var p = prevStats;
      prevStats = s;
      if (!p) return;
      var dt = (s.at - p.at) / 1000;
      if (!(dt > 0)) return;
      var m = { t: 'stats' };
      if (s.video && p.video) {
        var v = s.video;
        m.video = {
          w: v.frameWidth || 0,
          h: v.frameHeight || 0,
          fps: v.framesPerSecond !== undefined ? v.framesPerSecond : diff(v, p.video, 'framesDecoded') / dt,
          kbps: Math.round((diff(v, p.video, 'bytesReceived') * 8) / 1000 / dt),
          jitterMs: jitterMs(v, p.video),
          frames: diff(v, p.video, 'framesDecoded'),
          lossPct: lossPct(v, p.video),
          freezes: v.freezeCount || 0,
          freezeMs: Math.round((Number(v.totalFreezesDuration) || 0) * 1000),
          dropped: v.framesDropped || 0,
          received: v.framesReceived || 0,
          decoded: v.framesDecoded || 0,
          packetsLost: Math.max(0, Number(v.packetsLost) || 0),
          lost: presented.lost
        };
      }
      if (s.audio && p.audio) {
        var a = s.audio;
        var samples = diff(a, p.audio, 'totalSamplesReceived');
        m.audio = {
          rate: 48000,
          kbps: Math.round((diff(a, p.audio, 'bytesReceived') * 8) / 1000 / dt),
          jitterMs: jitterMs(a, p.audio),
          concealedPct: samples > 0 ? (100 * diff(a, p.audio, 'concealedSamples')) / samples : 0,
          lossPct: lossPct(a, p.audio)
        };
      }
      if (s.out && p.out) {
        var o = s.out;
        m.out = {
          w: o.frameWidth || 0,
          h: o.frameHeight || 0,
          fps: o.framesPerSecond !== undefined ? o.framesPerSecond : diff(o, p.out, 'framesEncoded') / dt,
          kbps: Math.round((diff(o, p.out, 'bytesSent') * 8) / 1000 / dt),
          replaced: replacedFrames
        };
      }
      if (s.pair) {
        m.rttMs = Math.round((Number(s.pair.currentRoundTripTime) || 0) * 1000);
        var localType = s.local ? s.local.candidateType : '';
        var remoteType = s.remote ? s.remote.candidateType : '';
        m.route = localType === 'relay' || remoteType === 'relay' ? 'relay' : localType || '';
      }
      send(m);
      if (m.route !== undefined) applyNetBuffer(c, m.route);
    }).catch(function (e) {
      log('stats', errorText(e));
    });
  }

  // A remote input off the local network keeps a 200 ms receive buffer.
  function applyNetBuffer(c, route) {
    if (!cfg || !cfg.remote || cfg.lowLatency || route === netRoute) return;
    netRoute = route;
    var target = route === 'host' ? null : 200;
    c.getReceivers().forEach(function (r) {
      try {
        if ('jitterBufferTarget' in r) r.jitterBufferTarget = target;
        else if ('playoutDelayHint' in r) r.playoutDelayHint = target === null ? null : target / 1000;
      } catch (e) {
      }
    });
  }

  // --- messages ------------------------------------------------------------------

  bridge.addEventListener('message', function (e) {
    var m = pages.parseMessage(e.data);
    if (!m) return;
    switch (m.t) {
      case 'config':
        applyConfig(m);
        break;
      case 'guest':
        onGuest(m);
        break;
      case 'signal':
        onSignal(m.data);
        break;
      case 'vf':
        onFrame(m);
        break;
      case 'returnActive':
        returnOn = m.on !== false;
        applySenderParams();
        break;
      case 'hangup':
        returnOn = true;
        hangUp();
        break;
    }
  });

  // The page's rules, for the tests.
  window.zevoHost = { PresentedPictures: PresentedPictures };

  send({ t: 'ready' });
})();
