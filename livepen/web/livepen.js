// The live pen drawing page: pen, mouse and fingers draw on one live pen
// input over one WebSocket; the server's strokes are shown on a canvas, the
// page's own strokes at once until the server's finished copy comes back.
(function () {
  "use strict";
  var T = window.LP_TEXT || {};
  var $ = function (id) { return document.getElementById(id); };
  var app = $("app"), viewport = $("viewport"), stage = $("stage"), canvas = $("ink"), bg = $("bg");
  var ctx = canvas.getContext("2d");
  var KEY = app.getAttribute("data-key") || "";
  var aspect = parseFloat(app.getAttribute("data-aspect")) || 16 / 9;
  var palette = ["#ff3b47", "#ff9f1a", "#ffe62e", "#39ff6a", "#20e6ff", "#4d7dff", "#ff3de0", "#ffffff", "#000000"];
  var fades = [0, 3, 5, 10];
  var hlAlpha = 0.42, hlWidth = 3, eraserWidth = 2.5;
  var state = { tool: "Pen", colour: "#ff3b47", width: 6, fade: 0, frozen: false, undo: false, redo: false, strokes: 0 };
  var strokes = {}, order = [], local = {};
  var ws = null, retry = 500, alive = false, seq = 0;
  var view = { scale: 1, x: 0, y: 0 };
  var base = { w: 0, h: 0, left: 0, top: 0 };
  var penSeen = false, fingerMode = "auto";
  var dpr = Math.max(1, window.devicePixelRatio || 1);
  var SHAPES = { Line: 1, Arrow: 1, Ellipse: 1, Rectangle: 1 };

  function fill(text, n) { return String(text || "").replace("%1", n); }
  function r5(v) { return Math.round(v * 1e5) / 1e5; }
  function now() { return performance.now(); }

  // --- toast ---------------------------------------------------------------
  var toastTimer = 0;
  function toast(text, ms) {
    var el = $("toast");
    el.textContent = text;
    el.classList.add("on");
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { el.classList.remove("on"); }, ms || 2200);
  }

  // --- connection ----------------------------------------------------------
  function light(cls) {
    var s = $("status");
    s.classList.remove("on", "off");
    if (cls) s.classList.add(cls);
  }
  function send(m) {
    if (ws && ws.readyState === 1) ws.send(JSON.stringify(m));
  }
  function connect() {
    light("");
    var url = (location.protocol === "https:" ? "wss:" : "ws:") + "//" + location.host +
      "/livepen/ws?key=" + encodeURIComponent(KEY);
    var sock = new WebSocket(url);
    ws = sock;
    sock.onopen = function () {
      alive = true; retry = 500; light("on");
      toast(T.connected, 1200);
    };
    sock.onmessage = function (e) {
      var m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      if (!m || typeof m !== "object") return;
      if (m.t === "hello") hello(m);
      else if (m.t === "state") setState(m);
      else if (m.t === "draw") applyDraw(m);
      else if (m.t === "result") { if (m.ok === false) toast(m.message, 3000); }
      else if (m.t === "error") dropped(m);
      else if (m.t === "bye") {
        // The server says why it ends the connection: the page stays closed.
        alive = false; retry = 0;
        toast(typeof m.message === "string" && m.message ? m.message : T.removed, 60000);
      }
    };
    sock.onclose = function () {
      if (ws !== sock) return;
      light("off");
      local = {};
      drawing = null;
      redraw();
      if (retry === 0) return;
      if (alive) toast(T.lost, 4000);
      alive = false;
      var wait = retry;
      retry = Math.min(retry * 2, 5000);
      setTimeout(connect, wait);
    };
  }

  // The server dropped something for pace: a stroke it names was refused
  // at its start, so what the page drew of it goes.
  function dropped(m) {
    if (typeof m.sid === "string" && local[m.sid]) {
      delete local[m.sid];
      if (drawing && drawing.sid === m.sid) { drawing = null; batch = []; ring = null; }
      redraw();
    }
    if (m.message) toast(m.message, 3000);
  }

  function hello(m) {
    if (Array.isArray(m.palette) && m.palette.length) palette = m.palette;
    if (Array.isArray(m.fades) && m.fades.length) fades = m.fades;
    if (typeof m.aspect === "number" && m.aspect > 0) aspect = m.aspect;
    if (m.highlighterAlpha) hlAlpha = m.highlighterAlpha;
    if (m.highlighterWidth) hlWidth = m.highlighterWidth;
    if (m.eraserWidth) eraserWidth = m.eraserWidth;
    strokes = {}; order = [];
    buildPalette(); buildFades();
    layout();
  }

  function setState(m) {
    if (!m.tool) return;
    state = m;
    var tools = document.querySelectorAll("button.tool");
    for (var i = 0; i < tools.length; i++)
      tools[i].setAttribute("aria-pressed", tools[i].getAttribute("data-tool") === m.tool ? "true" : "false");
    document.querySelector("#colour .swatch").style.background = m.colour;
    $("widthValue").textContent = Math.round(m.width);
    $("undo").disabled = !m.undo;
    $("redo").disabled = !m.redo;
    $("clear").disabled = !m.strokes;
    $("freeze").setAttribute("aria-pressed", m.frozen ? "true" : "false");
    $("freezeText").textContent = m.frozen ? T.frozen : T.live;
    $("fadeText").textContent = m.fade > 0 ? fill(T.seconds, m.fade) : T.off;
    var entries = $("palette").children;
    for (var j = 0; j < entries.length; j++) {
      var c = entries[j].getAttribute("data-colour") || "";
      entries[j].setAttribute("aria-pressed", c.toLowerCase() === String(m.colour).toLowerCase() ? "true" : "false");
    }
    if (m.title) $("title").textContent = m.title;
  }

  function applyDraw(m) {
    if (Array.isArray(m.ids)) {
      order = m.ids;
      var keep = {};
      for (var i = 0; i < order.length; i++) keep[order[i]] = true;
      for (var id in strokes) if (!keep[id]) delete strokes[id];
    }
    var list = Array.isArray(m.strokes) ? m.strokes : [];
    for (var k = 0; k < list.length; k++) {
      var s = list[k], stored;
      if (s.from > 0) {
        stored = strokes[s.id];
        if (!stored) continue;
        stored.pts = stored.pts.slice(0, s.from * 3).concat(s.pts || []);
        stored.f = s.f; stored.o = s.o; stored.c = s.c;
        if (s.sid) stored.sid = s.sid;
      } else {
        stored = s;
        if (!stored.pts) stored.pts = [];
        strokes[s.id] = stored;
      }
      if (stored.sid && stored.f) delete local[stored.sid];
    }
    redraw();
  }

  // --- drawing -------------------------------------------------------------
  function rgba(code, opacity) {
    var h = String(code || "#ffffff").replace("#", ""), a = 1;
    if (h.length === 8) { a = parseInt(h.substr(0, 2), 16) / 255; h = h.substr(2); }
    if (h.length !== 6) h = "ffffff";
    var r = parseInt(h.substr(0, 2), 16), g = parseInt(h.substr(2, 2), 16), b = parseInt(h.substr(4, 2), 16);
    return "rgba(" + r + "," + g + "," + b + "," + (a * opacity) + ")";
  }
  function pathThrough(P, smooth) {
    ctx.beginPath();
    ctx.moveTo(P[0][0], P[0][1]);
    if (P.length === 1) { ctx.lineTo(P[0][0] + 0.01, P[0][1]); return; }
    if (!smooth || P.length < 3) {
      for (var i = 1; i < P.length; i++) ctx.lineTo(P[i][0], P[i][1]);
      return;
    }
    var n = P.length;
    for (var j = 0; j < n - 1; j++) {
      var p0 = P[Math.max(j - 1, 0)], p1 = P[j], p2 = P[j + 1], p3 = P[Math.min(j + 2, n - 1)];
      ctx.bezierCurveTo(p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6,
        p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1]);
    }
  }
  function pf(p) { return p < 0 ? 1 : 0.25 + 1.25 * Math.pow(Math.min(1, Math.max(0, p)), 0.9); }
  function drawStroke(s, W, H, t) {
    var pts = s.pts || [];
    if (pts.length < 3) return;
    var scale = H / 1080, o = s.o === undefined ? 1 : s.o;
    if (o <= 0) return;
    var w = Math.max(0.6, s.w * scale), P = [], Pr = [];
    for (var i = 0; i + 2 < pts.length; i += 3) { P.push([pts[i] * W, pts[i + 1] * H]); Pr.push(pts[i + 2]); }
    var a = P[0], b = P[P.length - 1];
    ctx.lineCap = "round"; ctx.lineJoin = "round";
    if (s.tool === "Highlighter") {
      pathThrough(P, s.sm);
      ctx.strokeStyle = rgba(s.c, hlAlpha * o); ctx.lineWidth = w * hlWidth; ctx.stroke();
    } else if (s.tool === "Laser") {
      var times = s.times || [];
      for (var k = 0; k + 1 < P.length; k++) {
        var al = 1 - (t - (times[k + 1] || t)) / 900;
        if (al <= 0) continue;
        ctx.beginPath(); ctx.moveTo(P[k][0], P[k][1]); ctx.lineTo(P[k + 1][0], P[k + 1][1]);
        ctx.strokeStyle = rgba(s.c, 0.85 * al); ctx.lineWidth = w * (0.45 + 0.55 * al); ctx.stroke();
      }
      var head = s.f ? 1 - (t - (s.end || t)) / 900 : 1;
      if (head > 0) {
        var gr = ctx.createRadialGradient(b[0], b[1], 0, b[0], b[1], 2.4 * w);
        gr.addColorStop(0, "rgba(255,255,255," + head + ")");
        gr.addColorStop(0.3, rgba(s.c, head));
        gr.addColorStop(1, rgba(s.c, 0));
        ctx.fillStyle = gr; ctx.beginPath(); ctx.arc(b[0], b[1], 2.4 * w, 0, 2 * Math.PI); ctx.fill();
      }
    } else if (SHAPES[s.tool]) {
      ctx.strokeStyle = rgba(s.c, o); ctx.fillStyle = rgba(s.c, o); ctx.lineWidth = w;
      ctx.beginPath();
      if (s.tool === "Ellipse") {
        ctx.ellipse((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, Math.abs(b[0] - a[0]) / 2, Math.abs(b[1] - a[1]) / 2, 0, 0, 2 * Math.PI);
        ctx.stroke();
      } else if (s.tool === "Rectangle") {
        ctx.lineJoin = "miter";
        ctx.rect(Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.abs(b[0] - a[0]), Math.abs(b[1] - a[1]));
        ctx.stroke();
      } else {
        var dx = b[0] - a[0], dy = b[1] - a[1], len = Math.sqrt(dx * dx + dy * dy);
        var headLen = Math.min(Math.max(14 * scale, 4 * w), len);
        var ux = len ? dx / len : 0, uy = len ? dy / len : 0;
        var endF = s.tool === "Arrow" ? 0.6 * headLen : 0;
        ctx.moveTo(a[0], a[1]); ctx.lineTo(b[0] - endF * ux, b[1] - endF * uy); ctx.stroke();
        if (s.tool === "Arrow" && len >= 1) {
          var bx = b[0] - headLen * ux, by = b[1] - headLen * uy, px = -uy * 0.45 * headLen, py = ux * 0.45 * headLen;
          ctx.beginPath(); ctx.moveTo(b[0], b[1]); ctx.lineTo(bx + px, by + py); ctx.lineTo(bx - px, by - py);
          ctx.closePath(); ctx.fill();
        }
      }
    } else if (s.pr) {
      ctx.strokeStyle = rgba(s.c, o); ctx.fillStyle = rgba(s.c, o);
      if (P.length === 1) {
        ctx.beginPath(); ctx.arc(a[0], a[1], w * pf(Pr[0]) / 2, 0, 2 * Math.PI); ctx.fill();
      }
      for (var j = 0; j + 1 < P.length; j++) {
        ctx.beginPath(); ctx.moveTo(P[j][0], P[j][1]); ctx.lineTo(P[j + 1][0], P[j + 1][1]);
        ctx.lineWidth = w * (pf(Pr[j]) + pf(Pr[j + 1])) / 2; ctx.stroke();
      }
    } else {
      pathThrough(P, s.sm);
      ctx.strokeStyle = rgba(s.c, o); ctx.lineWidth = w; ctx.stroke();
    }
  }

  var frameAsked = false, ring = null;
  function redraw() {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(paint);
  }
  function paint() {
    frameAsked = false;
    var W = canvas.width, H = canvas.height, t = now();
    ctx.clearRect(0, 0, W, H);
    for (var i = 0; i < order.length; i++) {
      var s = strokes[order[i]];
      if (!s || (s.sid && local[s.sid])) continue;
      drawStroke(s, W, H, t);
    }
    var laser = false;
    for (var sid in local) {
      var l = local[sid];
      if (l.tool === "Eraser") continue;
      if (l.tool === "Laser") laser = true;
      drawStroke(l, W, H, t);
    }
    if (ring) {
      var rad = Math.max(4, state.width * eraserWidth / 2 * H / 1080);
      ctx.beginPath(); ctx.arc(ring[0] * W, ring[1] * H, rad, 0, 2 * Math.PI);
      ctx.strokeStyle = "rgba(255,255,255,0.9)"; ctx.lineWidth = 1.5 * dpr; ctx.stroke();
    }
    if (laser) redraw();
  }

  // --- layout and view -----------------------------------------------------
  function applyView() {
    stage.style.transform = "translate(" + view.x + "px," + view.y + "px) scale(" + view.scale + ")";
  }
  function layout() {
    var vw = viewport.clientWidth, vh = viewport.clientHeight;
    var w = vw, h = w / aspect;
    if (h > vh) { h = vh; w = h * aspect; }
    base = { w: w, h: h, left: (vw - w) / 2, top: (vh - h) / 2 };
    stage.style.width = w + "px"; stage.style.height = h + "px";
    stage.style.left = base.left + "px"; stage.style.top = base.top + "px";
    var sharp = dpr * Math.min(view.scale, 3);
    canvas.width = Math.max(1, Math.round(w * sharp));
    canvas.height = Math.max(1, Math.round(h * sharp));
    applyView();
    redraw();
  }

  // --- background frames ---------------------------------------------------
  var frameNo = 0;
  function frameWidth() {
    var want = Math.round(base.w * dpr);
    return want <= 700 ? 640 : want <= 1000 ? 960 : want <= 1400 ? 1280 : 1920;
  }
  function nextFrame() {
    bg.src = "/livepen/frame.jpg?key=" + encodeURIComponent(KEY) + "&w=" + frameWidth() + "&n=" + (++frameNo);
  }
  bg.onload = function () { bg.classList.add("on"); setTimeout(nextFrame, 120); };
  bg.onerror = function () { bg.classList.remove("on"); setTimeout(nextFrame, 800); };

  // --- pointers ------------------------------------------------------------
  var drawing = null;        // { id: pointerId, sid, finger }
  var batch = [];
  var fingers = {};          // pointerId -> { x, y }
  var maybe = null;          // a single finger that may become a stroke
  var gesture = null;

  function norm(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / (r.width || 1), (e.clientY - r.top) / (r.height || 1)];
  }
  function pressureOf(e) {
    if (e.pointerType === "pen") return e.pressure > 0 ? e.pressure : 0.5;
    return -1;
  }
  function fingersDraw() { return fingerMode === "draw" || (fingerMode === "auto" && !penSeen); }

  function begin(pointerId, pt, p, eraser, finger) {
    var sid = "s" + (++seq);
    var tool = eraser ? "Eraser" : state.tool;
    var shape = !!SHAPES[tool];
    var s = { tool: tool, c: state.colour, w: state.width, pr: tool === "Pen" && p >= 0 && state.pressure !== false,
      sm: state.smooth !== false, f: false, o: 1, pts: [pt[0], pt[1], p], times: [now()], shape: shape };
    if (shape) { s.pts.push(pt[0], pt[1], p); s.times.push(now()); }
    local[sid] = s;
    drawing = { id: pointerId, sid: sid, finger: !!finger };
    batch = [];
    send({ t: "down", sid: sid, x: r5(pt[0]), y: r5(pt[1]), p: r5(p), e: !!eraser });
    ring = tool === "Eraser" ? pt : null;
    redraw();
  }
  function extend(pt, p) {
    if (!drawing) return;
    var s = local[drawing.sid];
    if (s) {
      if (s.shape) { s.pts.splice(3, 3, pt[0], pt[1], p); s.times[1] = now(); }
      else { s.pts.push(pt[0], pt[1], p); s.times.push(now()); }
      if (s.tool === "Eraser") ring = pt;
    }
    batch.push(r5(pt[0]), r5(pt[1]), r5(p));
    redraw();
  }
  function flush() {
    if (drawing && batch.length) { send({ t: "move", sid: drawing.sid, pts: batch }); batch = []; }
  }
  setInterval(flush, 16);
  function finish() {
    if (!drawing) return;
    flush();
    var sid = drawing.sid;
    send({ t: "up", sid: sid });
    var s = local[sid];
    if (s) {
      s.f = true; s.end = now();
      if (s.tool === "Eraser") delete local[sid];
      else if (s.tool === "Laser") setTimeout(function () { delete local[sid]; redraw(); }, 950);
    }
    drawing = null;
    ring = null;
    redraw();
  }

  function centre() {
    var ids = Object.keys(fingers), x = 0, y = 0;
    for (var i = 0; i < ids.length; i++) { x += fingers[ids[i]].x; y += fingers[ids[i]].y; }
    return { x: x / (ids.length || 1), y: y / (ids.length || 1), n: ids.length, ids: ids };
  }
  function spread(c) {
    if (c.n < 2) return 0;
    var a = fingers[c.ids[0]], b = fingers[c.ids[1]];
    return Math.sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  }
  function startGesture() {
    var c = centre();
    gesture = { cx: c.x, cy: c.y, scale: view.scale, x: view.x, y: view.y, dist: spread(c), n: c.n };
  }
  function moveGesture() {
    var c = centre();
    if (c.n !== gesture.n) { startGesture(); return; }
    var scale = gesture.scale;
    if (c.n >= 2 && gesture.dist > 0) scale = Math.min(6, Math.max(1, gesture.scale * spread(c) / gesture.dist));
    // The stage point under the start centre stays under the current centre.
    var r = viewport.getBoundingClientRect();
    var sx = (gesture.cx - r.left - base.left - gesture.x) / gesture.scale;
    var sy = (gesture.cy - r.top - base.top - gesture.y) / gesture.scale;
    view.scale = scale;
    view.x = c.x - r.left - base.left - sx * scale;
    view.y = c.y - r.top - base.top - sy * scale;
    if (scale <= 1.001) { view.x = 0; view.y = 0; }
    applyView();
  }

  function inPop(e) {
    var t = e.target;
    return t && t.closest && t.closest(".pop");
  }
  viewport.addEventListener("pointerdown", function (e) {
    if (inPop(e)) return;
    closePops();
    if (e.pointerType === "touch") {
      fingers[e.pointerId] = { x: e.clientX, y: e.clientY };
      var n = Object.keys(fingers).length;
      if (n === 1 && fingersDraw() && !drawing) {
        maybe = { id: e.pointerId, t: now(), pt: norm(e), x: e.clientX, y: e.clientY };
      } else {
        maybe = null;
        if (drawing && drawing.finger) finish();
        startGesture();
      }
      try { viewport.setPointerCapture(e.pointerId); } catch (err) { /* gone already */ }
      e.preventDefault();
      return;
    }
    if (drawing) return;
    if (e.pointerType === "pen" && !penSeen) {
      penSeen = true;
      if (fingerMode === "auto") toast(T.penSeen, 3000);
      updateFingers();
    }
    if (e.button !== 0 && e.button !== 2 && e.button !== 5) return;
    var eraser = e.button === 5 || (e.buttons & 32) !== 0 || e.button === 2;
    try { viewport.setPointerCapture(e.pointerId); } catch (err) { /* gone already */ }
    begin(e.pointerId, norm(e), pressureOf(e), eraser, false);
    e.preventDefault();
  });
  viewport.addEventListener("pointermove", function (e) {
    if (e.pointerType === "touch" && fingers[e.pointerId]) {
      fingers[e.pointerId] = { x: e.clientX, y: e.clientY };
      if (maybe && maybe.id === e.pointerId) {
        var dx = (e.clientX - maybe.x) / view.scale, dy = (e.clientY - maybe.y) / view.scale;
        if (Math.sqrt(dx * dx + dy * dy) > 4) {
          var start = maybe;
          maybe = null;
          begin(start.id, start.pt, -1, false, true);
        }
      }
      if (gesture) moveGesture();
    }
    if (drawing && drawing.id === e.pointerId) {
      var list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (!list.length) list = [e];
      for (var i = 0; i < list.length; i++) extend(norm(list[i]), pressureOf(list[i]));
    }
  });
  function pointerEnd(e) {
    if (e.pointerType === "touch" && fingers[e.pointerId]) {
      delete fingers[e.pointerId];
      if (maybe && maybe.id === e.pointerId) {
        var tap = maybe;
        maybe = null;
        begin(tap.id, tap.pt, -1, false, true);
        finish();
      }
      var left = Object.keys(fingers).length;
      if (left < 2 && gesture) {
        gesture = null;
        if (left === 0) layout();
      }
      if (left === 1 && !fingersDraw()) startGesture();
    }
    if (drawing && drawing.id === e.pointerId) finish();
  }
  viewport.addEventListener("pointerup", pointerEnd);
  viewport.addEventListener("pointercancel", pointerEnd);
  viewport.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });

  // --- bar -----------------------------------------------------------------
  function fn(f, v) { send({ t: "fn", f: f, v: v === undefined ? "" : String(v) }); }
  function closePops() {
    var pops = document.querySelectorAll(".pop");
    for (var i = 0; i < pops.length; i++) pops[i].hidden = true;
  }
  function togglePop(pop, button) {
    var open = pop.hidden;
    closePops();
    if (!open) return;
    pop.hidden = false;
    var r = button.getBoundingClientRect();
    var left = Math.min(Math.max(8, r.left), window.innerWidth - pop.offsetWidth - 8);
    pop.style.left = Math.max(8, left) + "px";
    pop.style.top = Math.min(r.bottom + 4, window.innerHeight - pop.offsetHeight - 8) + "px";
  }
  function buildPalette() {
    var pop = $("palette");
    pop.innerHTML = "";
    palette.forEach(function (c, i) {
      var b = document.createElement("button");
      b.setAttribute("data-colour", c);
      b.title = ((T.colours && T.colours[i]) || c) + " (" + (i + 1) + ")";
      var sw = document.createElement("span");
      sw.className = "swatch"; sw.style.background = c;
      b.appendChild(sw);
      b.onclick = function () { fn("LivePenColour", i + 1); closePops(); };
      pop.appendChild(b);
    });
  }
  function buildFades() {
    var pop = $("fadePop");
    pop.innerHTML = "";
    fades.forEach(function (s) {
      var b = document.createElement("button");
      b.className = "wide";
      b.textContent = s > 0 ? fill(T.fadeAfter, s) : T.fadeOff;
      b.onclick = function () { fn("LivePenFade", s); closePops(); };
      pop.appendChild(b);
    });
  }
  function updateFingers() {
    var draws = fingersDraw();
    $("fingerText").textContent = draws ? T.fingersDraw : T.fingersMove;
    $("fingers").setAttribute("aria-pressed", draws ? "false" : "true");
  }
  var tools = document.querySelectorAll("button.tool");
  for (var ti = 0; ti < tools.length; ti++) {
    tools[ti].addEventListener("click", function () {
      var tool = this.getAttribute("data-tool");
      if (tool === "Laser") fn("LivePenLaser", "True"); else fn("LivePenTool", tool);
    });
  }
  $("colour").onclick = function () { togglePop($("palette"), this); };
  $("width").onclick = function () {
    $("widthRange").value = Math.round(state.width);
    $("widthLabel").textContent = Math.round(state.width);
    togglePop($("widthPop"), this);
  };
  $("widthRange").addEventListener("input", function () {
    $("widthLabel").textContent = this.value;
    fn("LivePenWidth", this.value);
  });
  $("fade").onclick = function () { togglePop($("fadePop"), this); };
  $("undo").onclick = function () { fn("LivePenUndo"); };
  $("redo").onclick = function () { fn("LivePenRedo"); };
  $("clear").onclick = function () { fn("LivePenClear"); };
  $("freeze").onclick = function () { fn("LivePenFreezeToggle"); };
  $("fingers").onclick = function () { fingerMode = fingersDraw() ? "move" : "draw"; updateFingers(); };
  $("fit").onclick = function () { view = { scale: 1, x: 0, y: 0 }; layout(); };

  var KEYS = { p: "Pen", h: "Highlighter", a: "Arrow", n: "Line", o: "Ellipse", r: "Rectangle", e: "Eraser" };
  document.addEventListener("keydown", function (e) {
    var t = e.target, k = String(e.key || "").toLowerCase();
    if (t && (t.tagName === "INPUT" || t.tagName === "TEXTAREA" || t.isContentEditable)) return;
    if ((e.ctrlKey || e.metaKey) && !e.altKey && k === "z") {
      e.preventDefault();
      fn(e.shiftKey ? "LivePenRedo" : "LivePenUndo");
      return;
    }
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (KEYS[k]) fn("LivePenTool", KEYS[k]);
    else if (k === "l") fn("LivePenLaser");
    else if (k >= "1" && k <= "9" && k.length === 1) fn("LivePenColour", k);
    else if (k === "z") fn("LivePenUndo");
    else if (k === "y") fn("LivePenRedo");
    else if (k === "c") fn("LivePenClear");
    else if (k === "f") fn("LivePenFreezeToggle");
  });
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", function () { setTimeout(layout, 200); });

  window.__livePen = {
    strokes: function () { return strokes; },
    order: function () { return order; },
    local: function () { return local; },
    state: function () {
      return { state: state, view: view, aspect: aspect, alive: alive, retry: retry, penSeen: penSeen,
        fingerMode: fingerMode, frameWidth: frameWidth(), dpr: dpr, connected: !!(ws && ws.readyState === 1),
        light: $("status").className };
    },
    send: send
  };

  updateFingers();
  buildPalette(); buildFades();
  layout();
  toast(T.connecting, 1500);
  connect();
  nextFrame();
})();
