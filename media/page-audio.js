// The page audio script: put into every document of a web page input at
// document start, before the page's own scripts. It collects everything the
// page plays (Web Audio graphs and audio and video elements) into one 48 kHz
// stereo stream. Child documents send their blocks to the top document,
// which hands the stream to the program: through a page-written audio ring
// once the handshake gave it one, and as "pcm:" messages of 16-bit samples
// until then. Nothing happens until the page plays something.
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__tolvPageAudio')) return;
  Object.defineProperty(window, '__tolvPageAudio', { value: true, enumerable: false });
  var AC = window.AudioContext || window.webkitAudioContext;
  if (typeof AC !== 'function' || typeof window.AudioNode !== 'function') return;

  var PREFIX = '\u0001tolv-audio:';
  var BLOCK = 960;
  var RING = 48000;
  var top = window.top === window;
  var proto = window.AudioNode.prototype;
  var connect = proto.connect;
  var disconnect = proto.disconnect;
  var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;

  function bridge() {
    if (!top) return null;
    if (window.chrome && window.chrome.webview) return window.chrome.webview;
    return window.__zevoWebView || null;
  }
  function post(text) {
    var b = bridge();
    if (!b) return;
    try {
      b.postMessage(PREFIX + text);
    } catch (e) {
    }
  }
  function log(line) {
    post('log:' + line);
  }
  function sourceText(el) {
    return String(el.currentSrc || el.src || '').slice(0, 120);
  }

  // The capture context: a mix, the block processor and a silent sink that
  // pulls the graph.
  var capture = null;
  function ensureCapture() {
    if (capture) {
      if (capture.ctx.state !== 'running') capture.ctx.resume().catch(function () {});
      return capture;
    }
    var ctx = new AC({ sampleRate: 48000, latencyHint: 'interactive' });
    var mix = ctx.createGain();
    var sink = ctx.createGain();
    sink.gain.value = 0;
    connect.call(sink, ctx.destination);
    capture = { ctx: ctx, mix: mix, sink: sink };
    startProcessor(capture);
    if (top) handshake();
    if (ctx.state !== 'running') ctx.resume().catch(function () {});
    return capture;
  }

  // Block processor: 960-frame interleaved stereo blocks of the mix.
  var WORKLET =
    'class TolvPageMix extends AudioWorkletProcessor {' +
    ' constructor() { super(); this.block = new Float32Array(' + BLOCK * 2 + '); this.n = 0; }' +
    ' process(inputs) {' +
    '  var input = inputs[0] || []; var l = input[0]; var r = input.length > 1 ? input[1] : l;' +
    '  var frames = l ? l.length : 128;' +
    '  for (var i = 0; i < frames; ++i) {' +
    '   this.block[this.n * 2] = l ? l[i] : 0; this.block[this.n * 2 + 1] = r ? r[i] : 0;' +
    '   if (++this.n === ' + BLOCK + ') {' +
    '    this.port.postMessage(this.block, [this.block.buffer]);' +
    '    this.block = new Float32Array(' + BLOCK * 2 + '); this.n = 0; } }' +
    '  return true; } }' +
    'registerProcessor("tolv-page-mix", TolvPageMix);';

  function startProcessor(c) {
    var failed = function (e) {
      startScriptProcessor(c, e);
    };
    try {
      if (!c.ctx.audioWorklet || typeof window.AudioWorkletNode !== 'function') throw new TypeError('no worklet');
      var url = URL.createObjectURL(new Blob([WORKLET], { type: 'application/javascript' }));
      c.ctx.audioWorklet.addModule(url).then(function () {
        URL.revokeObjectURL(url);
        var node = new AudioWorkletNode(c.ctx, 'tolv-page-mix', {
          numberOfInputs: 1,
          numberOfOutputs: 1,
          outputChannelCount: [2],
          channelCount: 2,
          channelCountMode: 'explicit'
        });
        node.port.onmessage = function (e) {
          deliver(e.data);
        };
        connect.call(c.mix, node);
        connect.call(node, c.sink);
        log('mode:worklet');
      }, function (e) {
        URL.revokeObjectURL(url);
        failed(e);
      });
    } catch (e) {
      failed(e);
    }
  }

  function startScriptProcessor(c, error) {
    var node = c.ctx.createScriptProcessor(2048, 2, 2);
    var block = new Float32Array(BLOCK * 2);
    var n = 0;
    node.onaudioprocess = function (e) {
      var input = e.inputBuffer;
      var l = input.getChannelData(0);
      var r = input.numberOfChannels > 1 ? input.getChannelData(1) : l;
      for (var i = 0; i < l.length; ++i) {
        block[n * 2] = l[i];
        block[n * 2 + 1] = r[i];
        if (++n === BLOCK) {
          deliver(block);
          block = new Float32Array(BLOCK * 2);
          n = 0;
        }
      }
    };
    connect.call(c.mix, node);
    connect.call(node, c.sink);
    log('mode:script ' + ((error && error.name) || 'Error'));
  }

  // Audio tracks join the mix once each and leave it when they end.
  var tracks = new WeakSet();
  function addTrack(track, into) {
    if (!track || track.kind !== 'audio' || tracks.has(track)) return;
    tracks.add(track);
    var c = ensureCapture();
    var source = c.ctx.createMediaStreamSource(new MediaStream([track]));
    connect.call(source, into || c.mix);
    track.addEventListener('ended', function () {
      try {
        disconnect.call(source);
      } catch (e) {
      }
    });
  }

  // Web Audio: the page's destinations are reached through a tap per
  // context that also feeds a stream into the mix.
  var taps = new WeakMap();
  function isPageDestination(node) {
    if (!(node instanceof window.AudioDestinationNode)) return false;
    var ctx = node.context;
    if (capture && ctx === capture.ctx) return false;
    if (Offline && ctx instanceof Offline) return false;
    return true;
  }
  function tapOf(ctx) {
    var tap = taps.get(ctx);
    if (tap) return tap;
    tap = ctx.createGain();
    taps.set(ctx, tap);
    connect.call(tap, ctx.destination);
    var out = ctx.createMediaStreamDestination();
    out.channelCount = 2;
    connect.call(tap, out);
    out.stream.getAudioTracks().forEach(function (t) {
      addTrack(t);
    });
    return tap;
  }
  proto.connect = function (destination) {
    if (isPageDestination(destination)) {
      var args = Array.prototype.slice.call(arguments);
      args[0] = tapOf(destination.context);
      connect.apply(this, args);
      return destination;
    }
    return connect.apply(this, arguments);
  };
  proto.disconnect = function (destination) {
    if (arguments.length > 0 && isPageDestination(destination)) {
      var args = Array.prototype.slice.call(arguments);
      args[0] = tapOf(destination.context);
      return disconnect.apply(this, args);
    }
    return disconnect.apply(this, arguments);
  };

  // Media elements.
  var elements = new WeakMap();
  var inPageGraph = new WeakSet();
  var Media = window.HTMLMediaElement;
  function follow(el, gain) {
    var set = function () {
      gain.gain.value = el.muted ? 0 : el.volume;
    };
    set();
    el.addEventListener('volumechange', set);
  }
  function tapElement(el) {
    if (!(el instanceof Media) || elements.has(el)) return;
    if (inPageGraph.has(el)) {
      elements.set(el, { graph: true });
      log('element in the page graph (' + el.tagName.toLowerCase() + '): ' + sourceText(el));
      return;
    }
    var c = ensureCapture();
    var stream = null;
    try {
      if (typeof MediaStream === 'function' && el.srcObject instanceof MediaStream) stream = el.srcObject;
      else if (typeof el.captureStream === 'function') stream = el.captureStream();
      else if (typeof el.mozCaptureStream === 'function') stream = el.mozCaptureStream();
    } catch (e) {
      elements.set(el, { failed: true });
      log('element not capturable (' + (e.name || 'Error') + '): ' + sourceText(el));
      return;
    }
    if (stream) {
      var gain = c.ctx.createGain();
      follow(el, gain);
      connect.call(gain, c.mix);
      elements.set(el, { stream: stream, gain: gain });
      stream.getAudioTracks().forEach(function (t) {
        addTrack(t, gain);
      });
      stream.addEventListener('addtrack', function (e) {
        addTrack(e.track, gain);
      });
      return;
    }
    // No stream capture of elements: the element plays through the capture
    // context, which applies its volume and mute.
    try {
      var node = createElementSource.call(c.ctx, el);
      var direct = c.ctx.createGain();
      connect.call(node, direct);
      connect.call(direct, c.mix);
      elements.set(el, { node: node, direct: direct });
    } catch (e) {
      elements.set(el, { failed: true });
      log('element not capturable (' + (e.name || 'Error') + '): ' + sourceText(el));
    }
  }
  var createElementSource = AC.prototype.createMediaElementSource;
  if (createElementSource) {
    AC.prototype.createMediaElementSource = function (el) {
      var entry = elements.get(el);
      if (this !== (capture && capture.ctx) && entry && entry.node) {
        // Played through the capture context: the page gets a stream of it
        // and the direct path to the mix is cut, so it is not heard twice.
        if (!entry.out) {
          entry.out = capture.ctx.createMediaStreamDestination();
          connect.call(entry.node, entry.out);
          disconnect.call(entry.node, entry.direct);
        }
        return this.createMediaStreamSource(entry.out.stream);
      }
      if (this !== (capture && capture.ctx)) inPageGraph.add(el);
      return createElementSource.call(this, el);
    };
  }
  if (Media) {
    document.addEventListener('play', function (e) {
      tapElement(e.target);
    }, true);
    var play = Media.prototype.play;
    Media.prototype.play = function () {
      tapElement(this);
      return play.apply(this, arguments);
    };
  }

  // Delivery of a block of interleaved stereo frames.
  var port = null;
  var ring = null;
  function deliver(block) {
    if (!top) {
      try {
        if (!port) {
          var channel = new MessageChannel();
          port = channel.port1;
          window.top.postMessage({ __tolvPageAudioPort: 1 }, '*', [channel.port2]);
        }
        port.postMessage(block, [block.buffer]);
      } catch (e) {
      }
      return;
    }
    mixChildren(block);
    try {
      if (ring) writeRing(block);
      else sendPcm(block);
    } catch (e) {
    }
  }
  function writeRing(block) {
    var n = block.length / 2;
    var w = ring.header[1] >>> 0;
    for (var i = 0; i < n; ++i) {
      var at = (((w + i) >>> 0) % ring.capacity) * 2;
      ring.frames[at] = block[i * 2];
      ring.frames[at + 1] = block[i * 2 + 1];
    }
    ring.header[1] = (w + n) >>> 0;
  }
  function sendPcm(block) {
    var bytes = new Uint8Array(block.length * 2);
    var view = new DataView(bytes.buffer);
    for (var i = 0; i < block.length; ++i) {
      var s = Math.max(-1, Math.min(1, block[i]));
      view.setInt16(i * 2, Math.round(s * 32767), true);
    }
    var parts = [];
    for (var at = 0; at < bytes.length; at += 32768) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(at, at + 32768)));
    }
    post('pcm:' + btoa(parts.join('')));
  }

  // Child frames' sound, mixed into the top document's blocks.
  var children = [];
  var nextChild = 1;
  function childPush(child, block) {
    var n = block.length / 2;
    for (var i = 0; i < n; ++i) {
      var at = ((child.write + i) % RING) * 2;
      child.frames[at] = block[i * 2];
      child.frames[at + 1] = block[i * 2 + 1];
    }
    child.write = (child.write + n) % RING;
    child.fill = Math.min(RING, child.fill + n);
    if (child.fill > RING - 1024) child.fill = 2400;
    if (child.fill >= 2400) child.primed = true;
  }
  function mixChildren(block) {
    var n = block.length / 2;
    children.forEach(function (child) {
      if (!child.primed) return;
      if (child.fill < n) {
        child.primed = false;
        return;
      }
      var from = (child.write - child.fill + RING) % RING;
      for (var i = 0; i < n; ++i) {
        var at = ((from + i) % RING) * 2;
        block[i * 2] += child.frames[at];
        block[i * 2 + 1] += child.frames[at + 1];
      }
      child.fill -= n;
    });
  }
  if (top) {
    window.addEventListener('message', function (e) {
      var data = e.data;
      if (!data || typeof data !== 'object' || data.__tolvPageAudioPort !== 1 || !e.ports || !e.ports[0]) return;
      e.stopImmediatePropagation();
      // The child's blocks are mixed into the top document's own.
      ensureCapture();
      var child = { id: nextChild++, frames: new Float32Array(RING * 2), write: 0, fill: 0, primed: false };
      children.push(child);
      e.ports[0].onmessage = function (m) {
        if (m.data instanceof Float32Array) childPush(child, m.data);
      };
    }, true);
  }

  // Handshake: asks the program for a ring and takes the one with our nonce.
  function handshake() {
    var b = bridge();
    if (!b || typeof b.addEventListener !== 'function') return;
    var nonce = Math.random().toString(36).slice(2) + Date.now().toString(36);
    b.addEventListener('sharedbufferreceived', function (e) {
      var meta = e.additionalData || {};
      if (meta.kind !== 'tolv-page-audio' || meta.nonce !== nonce) return;
      var frames = Math.floor(Number(meta.frames));
      if (!(frames > 0)) return;
      var buffer = e.getBuffer();
      ring = {
        capacity: frames,
        header: new Uint32Array(buffer, 0, 16),
        frames: new Float32Array(buffer, 64, 2 * frames)
      };
    });
    post('ready:' + nonce);
  }
})();
