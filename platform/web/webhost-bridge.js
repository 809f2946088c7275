// The page side of the web host bridge: window.__zevoWebView, defined once
// per document in the main frame when the host's channel is there. The host
// puts its channel script (QWebChannel) in front of this text, inside one
// function, so neither shows in the page's globals.
(function () {
  'use strict';
  if (window.top !== window) return;
  if (Object.prototype.hasOwnProperty.call(window, '__zevoWebView')) return;
  if (typeof qt !== 'object' || !qt || !qt.webChannelTransport) return;

  var host = null;
  var waiting = [];
  // The page's own scripts may stand in for WebSocket; the bridge keeps the
  // browser's.
  var NativeSocket = window.WebSocket;
  var socket = null; // the host's loopback socket once open (own pages only)
  var asked = []; // reads sent on it, answered in order
  function deliver(m) {
    if (m[0] === 'zevoRead') host.read(m[1][0], m[1][1], m[1][2], m[2]);
    else host.post(m[0], m[1]);
  }
  function send(handler, body, answer) {
    if (host) deliver([handler, body, answer]);
    else waiting.push([handler, body, answer]);
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.zevo;
    var queued = waiting;
    waiting = [];
    queued.forEach(deliver);
    if (location.protocol === 'zevo-host:' && typeof NativeSocket === 'function') {
      host.socketAddress(function (address) {
        if (address) openSocket(address);
      });
    }
  });

  // The host's loopback socket: each read a text "<id> <offset> <length>",
  // answered in order by a binary message of the bytes (empty: refused).
  // Reads still waiting when it closes go through the scheme instead.
  function openSocket(address) {
    var s = new NativeSocket(address);
    s.binaryType = 'arraybuffer';
    s.onopen = function () {
      socket = s;
    };
    s.onmessage = function (e) {
      var read = asked.shift();
      if (!read) return;
      if (e.data instanceof ArrayBuffer && e.data.byteLength > 0) read.resolve(e.data);
      else read.reject(new Error('buffer 404'));
    };
    s.onclose = function () {
      if (socket === s) socket = null;
      var left = asked;
      asked = [];
      left.forEach(function (read) {
        schemeRead(read.id, read.o, read.n).then(read.resolve, read.reject);
      });
    };
  }

  function schemeRead(id, o, n) {
    return new Promise(function (resolve, reject) {
      var request = new XMLHttpRequest();
      request.open('GET', location.origin + '/__zevo/buffer/' + id + '?o=' + o + '&n=' + n);
      request.responseType = 'arraybuffer';
      request.onload = function () {
        if (request.status === 200 && request.response) resolve(request.response);
        else reject(new Error('buffer ' + (request.status || 404)));
      };
      request.onerror = function () {
        reject(new Error('buffer 404'));
      };
      request.send();
    });
  }

  var listeners = { message: [], sharedbufferreceived: [] };
  var buffers = new Map();
  var pollTimer = 0;
  var bridge = {};

  function fire(type, event) {
    listeners[type].slice().forEach(function (fn) {
      try {
        fn.call(bridge, event);
      } catch (e) {
        setTimeout(function () { throw e; }, 0);
      }
    });
  }

  function toBase64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 32768) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 32768)));
    }
    return btoa(parts.join(''));
  }

  function fromBase64(text) {
    var raw = atob(text || '');
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function pollRings() {
    var any = false;
    buffers.forEach(function (entry) {
      if (!entry.ring || !entry.writable) return;
      any = true;
      var ring = entry.ring;
      var w = ring.header[1] >>> 0;
      var n = (w - ring.sent) >>> 0;
      if (n === 0) return;
      if (n > ring.capacity) {
        ring.sent = (w - ring.capacity) >>> 0;
        n = ring.capacity;
      }
      var out = new Float32Array(n * 2);
      for (var i = 0; i < n; ++i) {
        // Frame k sits at k mod capacity for the 32-bit counter k, which wraps.
        var index = (((ring.sent + i) >>> 0) % ring.capacity) * 2;
        out[i * 2] = ring.frames[index];
        out[i * 2 + 1] = ring.frames[index + 1];
      }
      send('zevoBuf', entry.id + ':' + ring.sent + ':' + n + ':' + toBase64(new Uint8Array(out.buffer)));
      ring.sent = w;
    });
    if (!any && pollTimer) {
      clearInterval(pollTimer);
      pollTimer = 0;
    }
  }

  function define(name, value) {
    Object.defineProperty(bridge, name, { value: value, enumerable: false });
  }

  define('postMessage', function (data) {
    send('zevo', typeof data === 'string' ? data : JSON.stringify(data));
  });
  define('addEventListener', function (type, fn) {
    if (!listeners[type] || typeof fn !== 'function') return;
    if (listeners[type].indexOf(fn) < 0) listeners[type].push(fn);
  });
  define('removeEventListener', function (type, fn) {
    if (!listeners[type]) return;
    var at = listeners[type].indexOf(fn);
    if (at >= 0) listeners[type].splice(at, 1);
  });
  define('releaseBuffer', function (buffer) {
    buffers.forEach(function (entry, id) {
      if (entry.buffer === buffer) buffers.delete(id);
    });
  });
  define('readSharedBuffer', function (buffer, offset, length) {
    var found = null;
    buffers.forEach(function (entry) {
      if (entry.buffer === buffer) found = entry;
    });
    if (!found) return Promise.reject(new Error('unknown buffer'));
    var o = Math.floor(Number(offset));
    var n = Math.floor(Number(length));
    // A page on the host's own scheme reads the bytes as they are over the
    // host's loopback socket once it is open, else from the scheme; a page
    // of any other origin reads them through the host's channel (neither
    // answers other origins), where an empty answer is the host's "not
    // found".
    if (location.protocol === 'zevo-host:') {
      if (!(n >= 1 && o >= 0)) return Promise.reject(new Error('buffer 404'));
      if (socket && socket.readyState === 1) {
        return new Promise(function (resolve, reject) {
          asked.push({ id: found.id, o: o, n: n, resolve: resolve, reject: reject });
          socket.send(found.id + ' ' + o + ' ' + n);
        });
      }
      return schemeRead(found.id, o, n);
    }
    return new Promise(function (resolve, reject) {
      send('zevoRead', [found.id, o, n], function (bytes) {
        if (typeof bytes !== 'string' || bytes === '') reject(new Error('buffer 404'));
        else resolve(fromBase64(bytes).buffer);
      });
    });
  });
  define('__message', function (text) {
    fire('message', { type: 'message', data: text, source: bridge });
  });
  define('__buffer', function (id, size, metadata, writable) {
    var buffer = new ArrayBuffer(size);
    var meta = {};
    try {
      var parsed = JSON.parse(metadata);
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) meta = parsed;
    } catch (e) {
    }
    var entry = { id: id, buffer: buffer, metadata: meta, writable: !!writable, ring: null };
    var frames = Math.floor(Number(meta.frames));
    if (frames > 0 && size >= 64 + 8 * frames) {
      entry.ring = {
        capacity: frames,
        header: new Uint32Array(buffer, 0, 16),
        frames: new Float32Array(buffer, 64, 2 * frames),
        sent: 0
      };
      if (entry.writable && !pollTimer) pollTimer = setInterval(pollRings, 5);
    }
    buffers.set(id, entry);
    fire('sharedbufferreceived', {
      type: 'sharedbufferreceived',
      additionalData: meta,
      getBuffer: function () { return buffer; },
      source: bridge
    });
  });
  define('__release', function (id) {
    buffers.delete(id);
  });
  define('__ring', function (id, header, start, frames) {
    var entry = buffers.get(id);
    if (!entry || !entry.ring || entry.writable) return;
    var ring = entry.ring;
    var bytes = fromBase64(frames);
    var samples = new Float32Array(bytes.buffer, 0, Math.floor(bytes.length / 4));
    var count = Math.floor(samples.length / 2);
    for (var i = 0; i < count; ++i) {
      var index = (((start + i) >>> 0) % ring.capacity) * 2;
      ring.frames[index] = samples[i * 2];
      ring.frames[index + 1] = samples[i * 2 + 1];
    }
    var words = new Uint32Array(fromBase64(header).buffer, 0, 16);
    for (var w = 0; w < 16; ++w) {
      if (w !== 1) ring.header[w] = words[w];
    }
    ring.header[1] = words[1];
  });

  Object.defineProperty(window, '__zevoWebView', { value: bridge, enumerable: false });
})();
