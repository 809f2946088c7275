// What the guest page and the remote camera and screen page share:
// choosing the page's language, reading a link's parameters and the
// time-stamped test picture. Loaded before each page's own script.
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

  window.zevoPages = { chooseLanguage: chooseLanguage, readParams: readParams, stampTrack: stampTrack };
})();
