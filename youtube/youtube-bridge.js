// The YouTube player page's script. It reads the player's settings from
// the page address, makes YouTube's IFrame player over the whole page,
// takes the program's commands from the host bridge and posts the player's
// events back to it, each a JSON text marked "zevoYouTube".
(function () {
  'use strict';

  // The application's identifier as a host name; the player is told that
  // it is embedded by this client.
  var PAGE_HOST = 'app.zevo.zevo';
  var VIDEO_ID = /^[A-Za-z0-9_-]{11}$/;
  var LIST_ID = /^[A-Za-z0-9_-]{2,64}$/;
  var LANGUAGE = /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,4})?$/;
  var CAPTIONS = /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})?$/;

  function whole(value) {
    var n = Math.floor(Number(value));
    return isFinite(n) && n >= 0 ? n : 0;
  }

  function volumeOf(value) {
    var n = Math.round(Number(value));
    if (value === undefined || value === null || value === '' || !isFinite(n)) return 100;
    return Math.min(100, Math.max(0, n));
  }

  function readQuery() {
    var query = {};
    location.search.replace(/^\?/, '').split('&').forEach(function (pair) {
      if (!pair) return;
      var eq = pair.indexOf('=');
      var key = eq < 0 ? pair : pair.slice(0, eq);
      var value = eq < 0 ? '' : pair.slice(eq + 1);
      try {
        key = decodeURIComponent(key.replace(/\+/g, ' '));
        value = decodeURIComponent(value.replace(/\+/g, ' '));
      } catch (e) {
        return;
      }
      query[key] = value;
    });
    return query;
  }

  var q = readQuery();
  var cfg = {
    v: VIDEO_ID.test(q.v || '') ? q.v : '',
    list: LIST_ID.test(q.list || '') ? q.list : '',
    index: whole(q.index),
    start: whole(q.start),
    end: whole(q.end),
    mute: q.mute === '1',
    loop: q.loop === '1',
    live: q.live === '1',
    cc: q.cc === '1',
    vol: volumeOf(q.vol),
    hl: LANGUAGE.test(q.hl || '') ? q.hl : '',
    controls: q.controls === '1' ? 1 : 0,
    cclang: CAPTIONS.test(q.cclang || '') ? q.cclang : ''
  };
  var anonymous = window.__zevoYouTubeAnonymous === true;

  var host = (window.chrome && window.chrome.webview) || window.__zevoWebView || null;
  var player = null;
  var ready = false;
  var apiReady = false;
  var queued = [];
  var wantPlay = false;
  var holdPaused = false;
  var heldSeek = -1;
  var pendingLoad = null;
  var live = cfg.live;
  var grown = 0;
  var lastDuration = -1;
  var forcedState = null;
  var lastTick = null;

  function post(event) {
    event.zevoYouTube = 1;
    if (host && typeof host.postMessage === 'function') host.postMessage(JSON.stringify(event));
  }

  function call(name, fallback) {
    try {
      var value = player && typeof player[name] === 'function' ? player[name]() : undefined;
      return value === undefined || value === null ? fallback : value;
    } catch (e) {
      return fallback;
    }
  }

  function seconds(value) {
    var n = Number(value);
    return isFinite(n) ? Math.round(n * 1000) / 1000 : 0;
  }

  function playerState() {
    if (forcedState !== null) return forcedState;
    var s = Number(call('getPlayerState', -1));
    return isFinite(s) ? s : -1;
  }

  function status(event) {
    event.state = playerState();
    event.time = seconds(call('getCurrentTime', 0));
    event.duration = seconds(call('getDuration', 0));
    event.live = live;
    event.muted = !!call('isMuted', false);
    event.volume = volumeOf(call('getVolume', 100));
    event.loaded = Math.round(Number(call('getVideoLoadedFraction', 0)) * 100) / 100 || 0;
    if (cfg.list) {
      var index = call('getPlaylistIndex', -1);
      var list = call('getPlaylist', []);
      event.index = typeof index === 'number' && index >= 0 ? index : -1;
      event.count = list && list.length ? list.length : 0;
    }
    return event;
  }

  function postStatus(name, extra) {
    var event = status({ ev: name });
    if (extra) Object.keys(extra).forEach(function (k) { event[k] = extra[k]; });
    post(event);
    return event;
  }

  function resetLive(flag) {
    live = flag;
    grown = 0;
    lastDuration = -1;
  }

  function seekNow(t) {
    var state = playerState();
    if (!wantPlay) holdPaused = true;
    player.seekTo(t, true);
    // A stopped or cued player seeks and stays paused.
    if (!wantPlay && (state === -1 || state === 0 || state === 5)) player.pauseVideo();
  }

  function loadNow(load) {
    cfg.v = load.v;
    cfg.start = load.start;
    cfg.end = load.end;
    resetLive(load.live);
    heldSeek = -1;
    forcedState = null;
    wantPlay = load.play;
    holdPaused = false;
    var options = { videoId: load.v, startSeconds: load.start };
    if (load.end > 0) options.endSeconds = load.end;
    if (load.play) player.loadVideoById(options);
    else player.cueVideoById(options);
  }

  function command(d) {
    if (!apiReady) {
      queued.push(d);
      return;
    }
    switch (d.cmd) {
      case 'play':
        wantPlay = true;
        holdPaused = false;
        if (ready) player.playVideo();
        break;
      case 'pause':
        wantPlay = false;
        if (ready) player.pauseVideo();
        break;
      case 'stop':
        wantPlay = false;
        if (ready) player.stopVideo();
        break;
      case 'seek': {
        var t = Math.max(0, Number(d.t) || 0);
        if (ready) seekNow(t);
        else heldSeek = t;
        break;
      }
      case 'volume':
        cfg.vol = volumeOf(d.v);
        if (ready) player.setVolume(cfg.vol);
        break;
      case 'mute':
        cfg.mute = !!d.on;
        if (ready) {
          if (cfg.mute) player.mute();
          else player.unMute();
        }
        break;
      case 'loop':
        cfg.loop = !!d.on;
        if (ready && cfg.list) player.setLoop(cfg.loop);
        break;
      case 'next':
        if (ready) player.nextVideo();
        break;
      case 'previous':
        if (ready) player.previousVideo();
        break;
      case 'status':
        if (ready) postStatus('tick');
        break;
      case 'load': {
        if (!VIDEO_ID.test(String(d.v || ''))) break;
        var start = whole(d.start);
        var end = whole(d.end);
        var load = { v: String(d.v), start: start, end: end > start ? end : 0, live: !!d.live, play: !!d.play };
        if (ready) loadNow(load);
        else pendingLoad = load;
        break;
      }
      default:
        break;
    }
  }

  function tick() {
    var state = playerState();
    var duration = Number(call('getDuration', 0)) || 0;
    if (state === 1) {
      if (lastDuration >= 0) {
        var step = duration - lastDuration;
        if (step > 0 && step <= 2) {
          grown += step;
          if (grown >= 2) live = true;
        } else if (step !== 0) {
          grown = 0;
        }
      }
      lastDuration = duration;
    }
    var time = Number(call('getCurrentTime', 0)) || 0;
    if (cfg.end > 0 && state === 1 && time >= cfg.end) {
      if (cfg.loop && !cfg.list) {
        player.seekTo(cfg.start, true);
      } else {
        player.pauseVideo();
        wantPlay = false;
        forcedState = 0;
        postStatus('state', { final: true, endTime: true });
      }
      return;
    }
    var event = status({ ev: 'tick' });
    var shown = [Math.round(time * 5), event.duration, event.state, event.live, event.muted, event.volume,
                 event.index].join(',');
    if (shown === lastTick) return;
    lastTick = shown;
    post(event);
  }

  function onReady() {
    ready = true;
    if (cfg.mute) player.mute();
    else player.unMute();
    if (cfg.vol !== 100) player.setVolume(cfg.vol);
    if (cfg.list) {
      player.setLoop(cfg.loop);
      if (!cfg.v && cfg.index > 0)
        player.cuePlaylist({ list: cfg.list, listType: 'playlist', index: cfg.index - 1, startSeconds: cfg.start });
    }
    if (pendingLoad) {
      loadNow(pendingLoad);
      pendingLoad = null;
    }
    if (heldSeek >= 0) {
      seekNow(heldSeek);
      heldSeek = -1;
    }
    postStatus('ready');
    if (wantPlay) player.playVideo();
    setInterval(tick, 250);
  }

  function onStateChange(e) {
    forcedState = null;
    var state = Number(e && e.data);
    if (state === 1 && holdPaused && !wantPlay) {
      player.pauseVideo();
      return;
    }
    if (state === 2) holdPaused = false;
    if (state === 0) {
      if (cfg.loop && !cfg.list) {
        player.seekTo(cfg.start, true);
        player.playVideo();
        postStatus('state', { looped: true });
        return;
      }
      var index = call('getPlaylistIndex', -1);
      var list = call('getPlaylist', []);
      var count = list && list.length ? list.length : 0;
      var final = !cfg.list || index >= count - 1;
      if (final) wantPlay = false;
      postStatus('state', { final: final });
      return;
    }
    postStatus('state');
  }

  function makePlayer() {
    var vars = { autoplay: 0, controls: cfg.controls, rel: 0, playsinline: 1, enablejsapi: 1, iv_load_policy: 3,
                 disablekb: 1, fs: 0 };
    if (!anonymous) {
      vars.origin = location.origin;
      vars.widget_referrer = 'https://' + PAGE_HOST + '/player/youtube/';
    }
    if (cfg.start > 0) vars.start = cfg.start;
    if (cfg.end > 0) vars.end = cfg.end;
    if (cfg.mute) vars.mute = 1;
    if (cfg.hl) vars.hl = cfg.hl;
    if (cfg.cc) {
      vars.cc_load_policy = 1;
      if (cfg.cclang) vars.cc_lang_pref = cfg.cclang;
    }
    if (cfg.list) {
      vars.list = cfg.list;
      vars.listType = 'playlist';
    }
    var options = {
      width: '100%',
      height: '100%',
      playerVars: vars,
      events: {
        onReady: onReady,
        onStateChange: onStateChange,
        onError: function (e) { post({ ev: 'error', code: Number(e && e.data) || 0 }); },
        onAutoplayBlocked: function () { post({ ev: 'autoplayBlocked' }); }
      }
    };
    if (cfg.v) options.videoId = cfg.v;
    try {
      player = new window.YT.Player('player', options);
    } catch (e) {
      post({ ev: 'error', code: -1, detail: String((e && e.message) || e) });
    }
  }

  function onApi() {
    if (apiReady) return;
    apiReady = true;
    var waiting = queued;
    queued = [];
    waiting.forEach(command);
    makePlayer();
  }

  if (host && typeof host.addEventListener === 'function') {
    host.addEventListener('message', function (e) {
      var d = e && e.data;
      if (typeof d === 'string') {
        try {
          d = JSON.parse(d);
        } catch (x) {
          return;
        }
      }
      if (!d || typeof d.cmd !== 'string') return;
      command(d);
    });
  }

  if (window.YT && typeof window.YT.Player === 'function') {
    // The API is in the page already.
    setTimeout(onApi, 0);
  } else {
    window.onYouTubeIframeAPIReady = onApi;
    var script = document.createElement('script');
    script.src = 'https://www.youtube.com/iframe_api';
    script.async = true;
    script.onerror = function () { post({ ev: 'error', code: -1, detail: 'iframe_api' }); };
    document.head.appendChild(script);
  }
})();
