// What the call pages share: the guest page and the remote camera and
// screen page (choosing the page's language, a text in it, reading a
// link's parameters, the time-stamped test picture) and, with the host page, the peer
// connection's plumbing (its events, its closing, the restart after a
// failure, the tracks it brings, the messages it reads and the Opus
// settings of its descriptions). Loaded before each page's own script.
(function () {
  'use strict';

  var SUPPORTED = ['ko', 'en', 'ja', 'de', 'fr', 'es'];

  // The first preference the pages speak: Chinese is simplified Chinese
  // unless the tag asks for traditional characters; English otherwise.
  function chooseLanguage(preferences) {
    var list = preferences || [];
    for (var i = 0; i < list.length; ++i) {
      var parts = String(list[i] || '').toLowerCase().replace(/_/g, '-').split('-');
      if (parts[0] === 'zh') {
        var hans = parts.indexOf('hans') >= 0;
        var traditional = parts.indexOf('hant') >= 0
          || (!hans && (parts.indexOf('tw') >= 0 || parts.indexOf('hk') >= 0 || parts.indexOf('mo') >= 0));
        if (traditional) continue;
        return 'zh';
      }
      if (SUPPORTED.indexOf(parts[0]) >= 0) return parts[0];
    }
    return 'en';
  }

  // The query and the fragment as one set; the fragment's names win.
  function readParams(search, hash) {
    var out = {};
    [String(search || '').replace(/^\?/, ''), String(hash || '').replace(/^#/, '')].forEach(function (part) {
      new URLSearchParams(part).forEach(function (value, name) {
        out[name] = value;
      });
    });
    return out;
  }

  // A picture of width x height at fps that carries the time code of the
  // delay measurement: light and dark squares of the milliseconds since the
  // epoch, modulo 2^40, with a check byte. The track, and the timer that
  // draws it (for clearInterval).
  function stampTrack(width, height, fps) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var g = canvas.getContext('2d');
    var draw = function () {
      var value = Date.now() % 1099511627776;
      var bits = [];
      var check = 0;
      for (var b = 0; b < 40; ++b) bits.push(Math.floor(value / Math.pow(2, b)) % 2);
      for (var k = 0; k < 5; ++k) check += Math.floor(value / Math.pow(2, 8 * k)) % 256;
      check %= 256;
      for (var c = 0; c < 8; ++c) bits.push((check >> c) & 1);
      g.fillStyle = '#303840';
      g.fillRect(0, 0, width, height);
      g.fillStyle = '#000';
      g.fillRect(8, 8, 592, 64);
      for (var i = 0; i < 48; ++i) {
        g.fillStyle = bits[i] ? 'rgb(235,235,235)' : 'rgb(20,20,20)';
        g.fillRect(16 + 24 * (i % 24), 16 + 24 * Math.floor(i / 24), 24, 24);
      }
    };
    draw();
    var timer = setInterval(draw, Math.max(1, Math.round(1000 / fps)));
    return { track: canvas.captureStream(fps).getVideoTracks()[0], timer: timer };
  }

  // --- peer connections -------------------------------------------------------

  // Hands a peer connection's events on while it is the page's current one
  // (`current()` says so): each local candidate as JSON to on.candidate,
  // each track event to on.track, each connection state to on.state.
  function watchPeer(c, current, on) {
    c.onicecandidate = function (e) {
      if (e.candidate && current()) on.candidate(e.candidate.toJSON());
    };
    c.ontrack = function (e) {
      if (current()) on.track(e);
    };
    c.onconnectionstatechange = function () {
      if (current()) on.state(c.connectionState);
    };
  }

  // Closes a peer connection after dropping its handlers, so that none of
  // its late events reaches the page.
  function closePeer(c) {
    c.onicecandidate = null;
    c.ontrack = null;
    c.onconnectionstatechange = null;
    try {
      c.close();
    } catch (e) {
    }
  }

  // Asks for a new connection (`ask()`) delayMs after schedule(); a second
  // schedule() starts the wait again and cancel() drops it.
  function restarter(ask, delayMs) {
    var timer = 0;
    var cancel = function () {
      if (timer) clearTimeout(timer);
      timer = 0;
    };
    return {
      cancel: cancel,
      schedule: function () {
        cancel();
        timer = setTimeout(function () {
          timer = 0;
          ask();
        }, delayMs);
      }
    };
  }

  // Puts a track into a stream in place of the stream's other one of its kind.
  function replaceTrack(stream, track) {
    stream.getTracks().forEach(function (t) {
      if (t.kind === track.kind && t !== track) stream.removeTrack(t);
    });
    if (stream.getTracks().indexOf(track) < 0) stream.addTrack(track);
  }

  // A received text as a message object; null for anything else.
  function parseMessage(text) {
    var m;
    try {
      m = JSON.parse(text);
    } catch (e) {
      return null;
    }
    return m && typeof m === 'object' && !Array.isArray(m) ? m : null;
  }

  // --- session descriptions ---------------------------------------------------

  // Whether an "a=fmtp:" line names a parameter (in any letter case).
  function fmtpHas(line, name) {
    var at = line.indexOf(' ');
    if (at < 0) return false;
    return line.slice(at + 1).split(';').some(function (p) {
      return p.trim().split('=')[0].trim().toLowerCase() === name;
    });
  }
  // An "a=fmtp:" line with one more parameter.
  function fmtpAdd(line, text) {
    return /^a=fmtp:\d+\s*$/.test(line) ? line.replace(/\s*$/, ' ') + text : line + ';' + text;
  }

  // The lines of a description with stereo Opus at 64 kbit/s on its first
  // Opus 48000/2 payload; parameters the line already has stay as they are.
  function opusStereo(lines) {
    var opus = null;
    lines.forEach(function (l) {
      var m = /^a=rtpmap:(\d+) opus\/48000\/2$/i.exec(l);
      if (m && opus === null) opus = m[1];
    });
    if (opus === null) return lines;
    return lines.map(function (l) {
      if (l.indexOf('a=fmtp:' + opus + ' ') !== 0) return l;
      [['stereo', '1'], ['sprop-stereo', '1'], ['maxaveragebitrate', '64000']].forEach(function (p) {
        if (!fmtpHas(l, p[0])) l = fmtpAdd(l, p[0] + '=' + p[1]);
      });
      return l;
    });
  }

  // A page's text (texts: a table of texts by language, then by key) in the
  // language, else in English, else in Korean, else the key itself; "%1"
  // becomes `arg` where one is given.
  function textIn(texts, lang, key, arg) {
    var own = Object.prototype.hasOwnProperty;
    var table = [own.call(texts, lang) ? texts[lang] : null, texts.en, texts.ko].find(function (t) {
      return t && own.call(t, key);
    });
    var text = table ? table[key] : key;
    return arg === undefined ? text : text.split('%1').join(String(arg));
  }

  window.zevoPages = {
    chooseLanguage: chooseLanguage,
    textIn: textIn,
    readParams: readParams,
    stampTrack: stampTrack,
    watchPeer: watchPeer,
    closePeer: closePeer,
    restarter: restarter,
    replaceTrack: replaceTrack,
    parseMessage: parseMessage,
    fmtpHas: fmtpHas,
    fmtpAdd: fmtpAdd,
    opusStereo: opusStereo
  };
})();
