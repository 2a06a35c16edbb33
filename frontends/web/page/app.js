// The page around the game module: loads it, runs one game frame per animation frame with the
// real time elapsed, paints each frame's draw list, turns touches and clicks into taps, the
// browser's back navigation (and Escape) into the back key, and plays the game's sounds
// through Web Audio once the first touch has allowed it.
//
// The address may carry the desktop's start options: ?scene=MainScene&ads=no-fill&banner=ok
// &platform=android&video-seconds=3.
"use strict";

(function () {
  var canvas = document.getElementById("game");
  var message = document.getElementById("message");
  var messageText = document.getElementById("message-text");
  var progressBar = document.getElementById("progress");
  var retryButton = document.getElementById("retry");
  var retryAction = null;
  var params = new URLSearchParams(window.location.search);

  // --- the language ------------------------------------------------------------------------
  // The address's ?lang=, else the one chosen on the title screen (kept by the game under its
  // own storage key), else the browser's. The page's own words come from the content's
  // catalogue (ja.json beside the page), fetched only for Japanese.
  var SETTINGS_KEY = "fourdoors/settings.json";
  var LANGUAGES = ["en", "ja"];
  function browserLanguage() {
    var tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    for (var i = 0; i < tags.length; i++) {
      var tag = String(tags[i]).toLowerCase();
      if (tag === "ja" || tag.indexOf("ja-") === 0) return "ja";
      if (tag === "en" || tag.indexOf("en-") === 0) return "en";
    }
    return "en";
  }
  function chosenLanguage() {
    try {
      var n = JSON.parse(window.localStorage.getItem(SETTINGS_KEY) || "{}").language;
      return LANGUAGES[n] || "";
    } catch (e) {
      return "";  // the game keeps an unreadable one aside when it starts
    }
  }
  var language = params.get("lang") || chosenLanguage() || browserLanguage();
  var catalogue = {};
  var shown = null;  // the message on screen, to say again once the catalogue is in
  function words(english) {
    return (language !== "en" && catalogue[english]) || english;
  }
  function translatePage() {
    document.documentElement.lang = language;
    var marked = document.querySelectorAll("[data-words]");
    for (var i = 0; i < marked.length; i++) marked[i].textContent = words(marked[i].getAttribute("data-words"));
    canvas.setAttribute("aria-label", words("Four Doors"));
    if (shown) say(shown.text, shown.retry, shown.label);
    if (noticeShown) noticeText.textContent = words(noticeShown);
  }
  if (language !== "en" && window.fetch) {
    fetch(language + ".json").then(function (r) { return r.ok ? r.json() : {}; })
      .then(function (c) { catalogue = c || {}; translatePage(); })
      .catch(function () {});
  }

  // A message over the game; with `retry`, a button that runs it (named `label`), which takes
  // the focus. The game's controls under the message are gone from the keys and the words
  // until the game runs.
  function say(text, retry, label) {
    shown = { text: text, retry: retry, label: label };
    messageText.textContent = words(text);
    progressBar.hidden = true;
    retryAction = retry || null;
    retryButton.hidden = !retry;
    retryButton.textContent = words(label || "Try again");
    message.hidden = false;
    document.getElementById("access").hidden = true;
    if (retry) retryButton.focus({ preventScroll: true });
  }
  retryButton.addEventListener("click", function () {
    if (retryAction) retryAction();
  });
  function reload() { window.location.reload(); }

  var NEEDS_NEWER_BROWSER = "Four Doors needs a newer browser: this one cannot run the game's code. " +
      "Please open this page in a current Chrome, Firefox, Safari or Edge.";
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("Four Doors needs WebAssembly, which this browser does not offer (or has turned off). " +
        "Please open this page in a current Chrome, Firefox, Safari or Edge.");
    return;
  }
  var painter = canvas.getContext ? new FourDoorsPainter(canvas) : null;
  if (!painter || !painter.ctx) {
    say("Four Doors needs a browser that can draw on a canvas.");
    return;
  }

  var box = { scale: 1, x: 0, y: 0, w: 0, h: 0 };
  var texts = [];
  var running = false;
  var last = null;
  var stopped = false;
  var repaint = true;  // the canvas was resized: paint even an unchanged frame

  // What tests and the benchmark read: frames drawn, when the first one was, the game time
  // run, the back keys sent; and where a tap area lies, to touch it as a player would.
  var status = window.fourDoors = {
    // Where the game area lies on the canvas, in canvas pixels ({scale, x, y, w, h}).
    gameArea: function () { return box; },
    paused: function () { return sideways; },
    // Frames run, and those of them painted (a frame that changed nothing is not).
    // The bytes downloaded so far, and how the download failed ("stalled", "offline", "failed").
    loadedBytes: 0, loadError: null,
    // Where the content was read from: "form" (the build's compact form) or "json".
    contentFrom: "form",
    // What the page has told the player ("unsaved", "damaged").
    notices: [],
    frames: 0, paints: 0, describes: 0, firstFrameMs: null, backKeys: 0, soundsStarted: 0, error: null, quit: false,
    // Sounds synthesised in idle time, ahead of their first play, and as they first played.
    soundsAhead: 0, soundsAtPlay: 0,
    // The audio context's state: "none" until it is made.
    audioState: function () { return audio ? audio.state : "none"; },
    // Pieces of pictures painted ahead so far, and whether more are waiting for idle time;
    // the light pixels painted while the picture moved.
    paintedAhead: 0, paintingAhead: false,
    pixelsPaintedMoving: function () { return FourDoorsPainter.pixelsPaintedMoving(); },
    // Seconds of game time run so far.
    gameTime: function () { return running ? Module._fd_game_time() : 0; },
    // The tap area named as the driver names it ("KaitenScript.RightButton"), in CSS pixels
    // of the page; null when nothing of that name can be tapped now.
    tapTarget: function (name) {
      if (!running) return null;
      var p = Module.ccall("fd_tap_frame", "number", ["string"], [name]) >> 2;
      if (!p) return null;
      var on = placeOnPage(Array.prototype.slice.call(Module.HEAPF32, p, p + 4));
      return { x: on.left + on.width / 2, y: on.top + on.height / 2 };
    },
  };

  // A frame [x, y, w, h] in reference units as a box in CSS pixels of the page.
  function placeOnPage(frame) {
    var r = canvas.getBoundingClientRect();
    var k = r.width / canvas.width;
    return {
      left: r.left + (box.x + frame[0] * box.scale) * k,
      top: r.top + (box.y + frame[1] * box.scale) * k,
      width: frame[2] * box.scale * k,
      height: frame[3] * box.scale * k,
    };
  }

  function fail(text) {
    if (stopped) return;
    stopped = true;
    running = false;
    status.error = text;
    console.error("fourdoors: " + text);
    say("Sorry, Four Doors has stopped because of a fault. Your progress so far is saved. " +
        "Start it again to play on.", reload);
  }

  var Module = window.Module = {
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    onAbort: function (what) { fail(String(what)); },
    onRuntimeInitialized: function () {
      mark("runtime-ready");
      runtimeReady = true;
      startWhenReady();
    },
    // The module compiled while it downloads; instantiated once both it and the script are in.
    instantiateWasm: function (imports, receive) {
      instantiating = { imports: imports, receive: receive };
      instantiateWhenReady();
      return {};
    },
  };

  // --- the canvas: as many pixels as the screen has under it ---------------------------
  var insets = document.getElementById("insets");
  var turn = document.getElementById("turn");
  var sideways = false;

  function insetPx(side) {
    return insets ? parseFloat(getComputedStyle(insets)["padding" + side]) || 0 : 0;
  }

  // A phone held on its side: the portrait game would be too small to play, so the page asks
  // for it upright and the game waits. Tablets and desktops show the game letterboxed.
  function phoneOnItsSide() {
    var w = window.innerWidth, h = window.innerHeight;
    var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    return coarse && w > h && h < 600;
  }

  function resize() {
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    var h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    var p = Module._fd_fit(w, h, Math.round(insetPx("Top") * dpr), Math.round(insetPx("Bottom") * dpr)) >> 2;
    var f = Module.HEAPF32;
    box = { scale: f[p], x: f[p + 1], y: f[p + 2], w: f[p + 3], h: f[p + 4], cssWidth: canvas.clientWidth };
    repaint = true;
    var wasSideways = sideways;
    sideways = phoneOnItsSide();
    turn.hidden = !sideways;
    if (access) access.placeRing();
    if (wasSideways && !sideways && running) window.requestAnimationFrame(frame);
  }

  // --- sound -----------------------------------------------------------------------------
  // The audio context is resumed (or made) when a finger lifts: for touch, that is the first
  // moment the browser counts as the player's gesture, so the first tap's own sound plays.
  var audio = null;
  var resuming = false;  // resume() asked for in a gesture, not answered yet
  var buffers = {};

  function makeAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    try {
      if (!audio) audio = new Context();
      return true;
    } catch (e) {
      console.warn("fourdoors: no sound (" + e + ")");
      audio = null;
      return false;
    }
  }

  // The first context a page makes costs a slow phone most of a tenth of a second (the
  // browser starts its audio system). Made once the game shows, in idle time, it waits
  // suspended for the first tap to resume it, and that tap starts a turn without the delay.
  // A silent sound started on it then makes the first sound's own start cheaper too (a few
  // ms of the first turn's first frame). With the sound off, none is made until the switch
  // turns it on.
  function prepareAudio() {
    if (!soundOn || audio) return;
    whenIdle(function () {
      if (!soundOn || !makeAudio()) return;
      startSilence();
      synthesizeSoundsAhead();
    });
  }

  function startSilence() {
    try {
      var source = audio.createBufferSource();
      source.buffer = audio.createBuffer(1, 1, audio.sampleRate);
      source.connect(audio.destination);
      source.start();
    } catch (e) {  // only a head start lost: the sounds themselves say if they cannot play
      console.warn("fourdoors: no silent start (" + e + ")");
    }
  }

  function unlockAudio() {
    if (!makeAudio()) return;
    try {
      if (audio.state === "suspended" && !resuming) {
        resuming = true;
        var done = function () { resuming = false; };
        var asked = audio.resume();
        if (asked && asked.then) asked.then(done, done); else done();
      }
    } catch (e) {
      console.warn("fourdoors: no sound (" + e + ")");
      audio = null;
    }
  }

  // Sounds started while the context is coming up play as soon as it runs; without a gesture
  // behind it, none are queued.
  function audible() {
    return audio && (audio.state === "running" || (audio.state === "suspended" && resuming));
  }

  function soundBuffer(id) {
    if (buffers[id]) return buffers[id];
    var rate = audio.sampleRate;
    var p = Module._fd_sound_samples(id, rate) >> 2;
    var n = Module._fd_sound_sample_count();
    if (n <= 0) return null;
    var buffer = audio.createBuffer(1, n, rate);
    buffer.getChannelData(0).set(Module.HEAPF32.subarray(p, p + n));
    buffers[id] = buffer;
    return buffer;
  }

  // A sound's first play synthesises it, and the first sound a page makes costs a slow
  // phone's frame most of its time (the hall's turn: 16 ms at CPU x4). While the screen is
  // still, idle time synthesises the sounds that the scene on screen can play, one per idle
  // period, so that a tap's frame only starts one.
  var soundsAsked = false;
  function synthesizeSoundsAhead() {
    if (soundsAsked || !audio || !soundOn) return;
    soundsAsked = true;
    whenIdle(function () {
      soundsAsked = false;
      if (!running || !audio) return;
      for (var i = 0, n = Module._fd_scene_sound_count(); i < n; ++i) {
        var id = Module._fd_scene_sound(i);
        if (buffers[id]) continue;
        if (soundBuffer(id)) status.soundsAhead++;
        synthesizeSoundsAhead();  // the next one in the next idle period
        return;
      }
    });
  }

  function playSounds() {
    var count = Module._fd_sound_count();
    if (!count || !soundOn || !audible()) return;
    for (var i = 0; i < count; ++i) {
      var id = Module._fd_sound(i);
      if (!buffers[id]) status.soundsAtPlay++;
      var buffer = soundBuffer(id);
      if (!buffer) continue;
      var source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start();
      status.soundsStarted++;
    }
  }

  // --- the sound switch: remembered by the page, apart from the game's save -------------------
  var SOUND_KEY = "fourdoors/sound";
  var soundButton = document.getElementById("sound");
  var soundOn = readSetting(SOUND_KEY) !== "off";

  function readSetting(key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  }

  function showSound() {
    soundButton.setAttribute("aria-pressed", soundOn ? "true" : "false");
    soundButton.setAttribute("aria-label", words(soundOn ? "Sound on (tap to turn it off)" : "Sound off (tap to turn it on)"));
  }
  soundButton.addEventListener("click", function () {
    soundOn = !soundOn;
    showSound();
    unlockAudio();
    try {
      window.localStorage.setItem(SOUND_KEY, soundOn ? "on" : "off");
    } catch (e) {
      tellUnsaved();
    }
  });
  showSound();

  // --- notices: what the player should know about the save ------------------------------
  var notice = document.getElementById("notice");
  var noticeText = document.getElementById("notice-text");
  var told = {};
  var noticeShown = "";  // the notice's English, to say again once the catalogue is in
  // Closed from the keyboard, the notice hands the focus back to the game's first control.
  document.getElementById("notice-close").addEventListener("click", function () {
    var focused = notice.contains(document.activeElement);
    notice.hidden = true;
    if (focused) access.focusFirst();
  });

  function tell(kind, text) {
    if (told[kind]) return;  // once a run is enough
    told[kind] = true;
    status.notices.push(kind);
    noticeShown = text;
    noticeText.textContent = words(text);
    notice.hidden = false;
  }

  function tellUnsaved() {
    tell("unsaved", "Your progress cannot be saved in this browser: it refuses to store it " +
         "(its storage may be full, turned off, or private). You can play on, but closing the " +
         "page loses what you did.");
  }
  Module.onStorageRefused = tellUnsaved;

  // Storage that refuses everything (blocked, private modes) is told at once, before the
  // first milestone is lost.
  function probeStorage() {
    try {
      window.localStorage.setItem("fourdoors/probe", "1");
      window.localStorage.removeItem("fourdoors/probe");
    } catch (e) {
      tellUnsaved();
    }
  }

  // The save says what became of a damaged save it found: kept aside whole (0), only its
  // beginning kept, the storage having no room for all of it (1), or gone, with no room for
  // any copy (2). The game goes on from what could be read in every case.
  Module.onSaveDamaged = function (how) {
    var text = [
      "Your saved game was damaged and could not be read completely. It has been set aside, " +
        "and the game goes on from what could be read.",
      "Your saved game was damaged and could not be read completely. It was too large to keep " +
        "whole in this browser, so only its beginning has been set aside; the game goes on " +
        "from what could be read.",
      "Your saved game was damaged and could not be read completely. It was too large to keep " +
        "a copy of in this browser and is gone; the game goes on from what could be read.",
    ][how];
    if (text) tell(how === 0 ? "damaged" : "damaged-too-large", text);
  };

  // --- the back key: the browser's back navigation ---------------------------------------
  // The game's own history entry has a second one laid on top of it. Going back lands on the
  // game's entry: that is the back key, and the top entry is laid again at once, so the next
  // back is the back key too and never leaves the page while the game runs. Every entry is
  // the same document, so forward reloads nothing. Browsers may skip entries laid before the
  // player touched the page; the top entry is laid again on each touch until one stays.
  var TOP = "fourdoors-top", BASE = "fourdoors-game";

  function onTop() { return history.state && history.state.fourDoors === TOP; }

  function layTopEntry() {
    if (status.quit || onTop()) return;
    history.pushState({ fourDoors: TOP }, "");
  }

  function guardHistory() {
    if (!history.state || !history.state.fourDoors) history.replaceState({ fourDoors: BASE }, "");
    layTopEntry();
  }

  window.addEventListener("popstate", function (e) {
    if (!e.state || e.state.fourDoors !== BASE) return;  // forward onto the top entry: nothing
    if (running) back();
    layTopEntry();
  });

  window.addEventListener("keydown", function (e) {
    if (e.key === "Escape" && !e.repeat && running) {
      e.preventDefault();
      back();
    }
  });

  function back() {
    status.backKeys++;
    answer("back", function () { Module._fd_back(); });
  }

  // --- the words, for screen readers -------------------------------------------------------
  var access = new FourDoorsAccess.Layer(document.getElementById("access"),
    document.getElementById("focus-ring"), function (i) {
      if (!running) return;
      unlockAudio();
      guardHistory();
      answer("tap", function () { Module._fd_press(i); });
    }, placeOnPage);

  // --- taps ------------------------------------------------------------------------------
  new FourDoorsTaps.TapRecognizer(canvas, function (clientX, clientY) {
    if (!running) return;
    var r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    var x = (clientX - r.left) * canvas.width / r.width, y = (clientY - r.top) * canvas.height / r.height;
    answer("tap", function () { Module._fd_tap(x, y); });
  }, function () {
    unlockAudio();
    guardHistory();
  });

  // A game page: no scrolling, pinching, double-tap zoom, long-press menu or selection.
  // The page's own buttons (retry, sound) still take their taps.
  function block(e) {
    if (e.target && e.target.closest && e.target.closest("button")) return;
    e.preventDefault();
  }
  ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick", "contextmenu", "selectstart"]
    .forEach(function (name) { document.addEventListener(name, block, { passive: false }); });

  // --- the loop --------------------------------------------------------------------------
  // A change that covers more of the game area than this, or that follows a change (an
  // animation), is painted light; the light picture is painted sharp once it has been still
  // this long (a pause within an animation keeps it light, and costs nothing).
  var SHARP_CHANGE_SHARE = 0.25;
  var SHARPEN_AFTER_MS = 200;
  var moved = false;    // the last frame changed the picture
  var light = false;    // the screen shows a picture painted light
  var changedAt = 0;    // when the picture last changed

  // A frame that draws what the last one drew leaves the canvas as it is, unless the screen
  // shows a light picture that has been still long enough: that is painted sharp, a band per
  // frame. A single small change (a press, a digit) is painted sharp at once, and only where
  // it changed.
  function paintFrame(now) {
    var changed = repaint || answered || Module._fd_draw_changed();
    answered = false;
    var sharpen = !changed && light && now - changedAt >= SHARPEN_AFTER_MS;
    if (!changed && !sharpen) {
      moved = false;
      return;
    }
    readTexts();
    var data = frameData();
    status.paints++;
    stopPaintingAhead();
    if (sharpen) {
      if (painter.sharpen(data, texts, box)) {
        light = false;
        paintAheadLater();
      }
      moved = false;
      return;
    }
    changedAt = now;
    // While a light picture is shown, a change is painted light too: painting it sharp would
    // paint the whole picture sharp, at once thrown away when the change starts an animation
    // (the press of an arrow that turns the hall).
    var single = !repaint && !moved && !light ? painter.change(data, texts, SHARP_CHANGE_SHARE) : null;
    light = !repaint && (moved || light || single.share > SHARP_CHANGE_SHARE);
    if (light) painter.paintMoving(data, texts, box);
    else painter.paint(data, texts, box, single && single.box);
    if (!light) paintAheadLater();
    moved = true;
    repaint = false;
  }

  function readTexts() {
    var n = Module._fd_text_count();
    while (texts.length < n) texts.push(Module.UTF8ToString(Module._fd_text(texts.length)));
  }

  // The last frame's draw list, read in place (valid until the next frame runs).
  function frameData() {
    var p = Module._fd_draw_data() >> 2;
    return Module.HEAPF32.subarray(p, p + Module._fd_draw_length());
  }

  // Copies of n ints at the module's pointer p (a byte address).
  function intsAt(p, n) {
    return Array.prototype.slice.call(Module.HEAP32, p >> 2, (p >> 2) + n);
  }

  // --- painting ahead --------------------------------------------------------------------
  // While the screen is still and painted sharp, idle time paints ahead what an animation
  // may show next (see the painter's paintAhead): the pieces of the still screen and of what
  // one Show would put on it. Any change stops it; the next still screen starts it again, and
  // what was painted already is found and not painted twice.
  var ahead = null;        // {pictures, units: [{data, piece}], next} once planned
  var aheadWanted = false;  // the screen is still: paint ahead of it
  var aheadAsked = false;   // idle time asked for
  var rehearsed = false;    // an animation's first frame has been worked out ahead once

  function paintAheadLater() {
    synthesizeSoundsAhead();
    if (!painter) return;
    ahead = null;
    aheadWanted = status.paintingAhead = true;
    askIdleTime();
  }

  function stopPaintingAhead() {
    ahead = null;
    aheadWanted = status.paintingAhead = false;
  }

  function askIdleTime() {
    if (aheadAsked) return;
    aheadAsked = true;
    whenIdle(paintSomeAhead);
  }

  // f(deadline) once the page is idle, or after `latest` ms (2 s unless given) at the
  // latest; where the browser cannot tell, a little later with a few milliseconds to use.
  function whenIdle(f, latest) {
    if (window.requestIdleCallback) {
      window.requestIdleCallback(f, { timeout: latest || 2000 });
      return;
    }
    window.setTimeout(function () {
      var until = performance.now() + 8;
      f({ timeRemaining: function () { return Math.max(0, until - performance.now()); } });
    }, Math.min(100, latest || 100));
  }

  // What to paint ahead of the screen as it is now: the animations one Show away first (the
  // costliest to paint while they play), then the screen's own objects and captions, the
  // neighbours of what is seen, the light of a tap on each tap area and the captions of the
  // screens an animation may end on, as far as the painter has room for them. Each picture
  // is asked of the module when its turn comes, in idle time: asked all at once, they were
  // a tenth of a second's task on a slow phone, which a tap would have waited for.
  function planAhead() {
    readTexts();
    painter.startAhead();
    var still = frameData().slice(), stillObjects = intsAt(Module._fd_draw_objects(), Module._fd_draw_object_count());
    var animations = Module._fd_ahead_animation_count(), neighbours = Module._fd_ahead_neighbour_count();
    var shows = animations + neighbours, presses = Module._fd_ahead_press_count();
    var endings = Module._fd_ahead_ending_count();
    var plan = { pictures: [], units: [], next: 0 };
    function add(data, objects, withRuns) {
      painter.aheadPieces(data, objects, texts, box, withRuns).forEach(function (piece) {
        plan.units.push({ data: data, piece: piece });
      });
    }
    function ahead(i, withRuns) {
      plan.pictures.push(function () {
        var length = Module._fd_ahead(i);
        if (!length) return;
        readTexts();  // a picture ahead may bring texts of its own
        var p = Module._fd_ahead_data() >> 2, data = Module.HEAPF32.slice(p, p + length);
        add(data, intsAt(Module._fd_ahead_objects(), Module._fd_ahead_object_count()), withRuns);
      });
    }
    for (var i = 0; i < animations; ++i) ahead(i, false);
    plan.pictures.push(function () { add(still, stillObjects, true); });
    // Then, the first time a screen has an animation ahead, the frame that starts it is laid
    // out once as a turn's first frame would be (see the painter's rehearse), from the layers
    // painted so far: a player may well tap before the rest is painted.
    plan.pictures.push(function () {
      if (rehearsed || !animations) return;
      var length = Module._fd_ahead_screen(0);
      if (!length) return;
      readTexts();
      var p = Module._fd_ahead_data() >> 2;
      painter.rehearse(Module.HEAPF32.slice(p, p + length), texts, box, SHARP_CHANGE_SHARE);
      rehearsed = true;
    });
    for (i = animations; i < shows; ++i) ahead(i, false);
    // The light a tap puts on a tap area is drawn by no object: a run, painted in the frame
    // that starts an animation with the tap (the turn's arrow) unless it is painted ahead;
    // so are the captions of what an animation ends by showing, in the frame that ends it.
    for (i = shows; i < shows + presses + endings; ++i) ahead(i, true);
    plan.pictures.reverse();  // taken from the end
    return plan;
  }

  function planDone(plan) {
    return plan.next >= plan.units.length && !plan.pictures.length;
  }

  // Paints pieces ahead while idle time lasts (one at least), asking the module for the next
  // picture's when those asked for are painted; then asks for more idle time.
  var AHEAD_SPARE_MS = 4;  // left of an idle period, what a piece may take at the least
  function paintSomeAhead(deadline) {
    aheadAsked = false;
    if (!aheadWanted || !running) return;
    if (sideways || moved) {  // paused, or a frame has just changed: later
      askIdleTime();
      return;
    }
    try {
      if (!ahead) ahead = planAhead();
      do {
        if (ahead.next < ahead.units.length) {
          var unit = ahead.units[ahead.next++];
          if (painter.paintAhead(unit.data, texts, unit.piece, box)) status.paintedAhead++;
        } else {
          ahead.pictures.pop()();
        }
      } while (!planDone(ahead) && deadline.timeRemaining() > AHEAD_SPARE_MS);
    } catch (e) {
      fail(e && e.message ? e.message : String(e));
      return;
    }
    if (!planDone(ahead)) askIdleTime();
    else stopPaintingAhead();
  }

  // The words are read at the first still frame after the player did something or after the
  // picture moved, and every so often besides: they follow what can be tapped too, which a
  // cover changes without a picture. Reading them costs a slow phone a tenth of a frame: read
  // at every frame, they were nearly half of a still screen's script (a phone's battery), and
  // an animation's words hardly change. While the picture moves they are read when the page
  // is idle, not in a frame, which a slow phone would miss for them. A press meets the game
  // as the words last read say: the buttons and the module's list of controls are read
  // together.
  var DESCRIBE_EVERY_MS = 250;
  var describedAt = -Infinity;
  var wordsDue = true;         // the player did something since the words were read
  var describedStill = false;  // the words were read since the picture last moved
  var wordsAsked = false;      // idle time asked for, to read them
  function describe(now) {
    if (moved) describedStill = false;
    var due = now - describedAt >= DESCRIBE_EVERY_MS || (!moved && (wordsDue || !describedStill));
    if (!due) return;
    if (!moved) {
      readWords(now);
    } else if (!wordsAsked) {
      wordsAsked = true;
      whenIdle(function () {
        wordsAsked = false;
        if (running) readWords(performance.now());
      }, DESCRIBE_EVERY_MS);
    }
  }

  function readWords(now) {
    describedAt = now;
    wordsDue = false;
    describedStill = !moved;
    status.describes++;
    access.update(Module.UTF8ToString(Module._fd_describe()), moved, now);
  }

  // Runs the module's frame of dt seconds; answers whether the game goes on (it has not
  // quit, and all it needed could be read).
  function runModule(dt) {
    var ran = Module._fd_frame(dt);
    if (ran < 0) unreadable();
    else if (!ran) quit();
    return ran > 0;
  }

  // A tap (a press is one) or a back key (give: hands it to the module) is answered in its own
  // task, not in the next animation frame: the game runs a frame of no time at once (the
  // scripts the input calls, the animation they start, the scene they load, the sound they
  // play), and the next animation frame only moves the picture on and paints it. On a slow
  // phone the frame that starts the hall's turn had both the tap's work and the turn's first
  // painting, more than a frame's time. As the game takes them, one of each kind a frame, the
  // first: a burst of taps between two frames (300 touches on a web address) is one a finger
  // could make.
  var answered = false;  // a frame run for an input changed the picture: paint the next one
  var answeredKinds = {};  // the kinds of input answered since the last animation frame
  function answer(kind, give) {
    wordsDue = true;
    if (answeredKinds[kind]) return;
    give();
    if (sideways) return;  // paused: the next frame takes the input
    answeredKinds[kind] = true;
    try {
      if (!runModule(0)) return;
      if (Module._fd_draw_changed()) answered = true;
      playSounds();
    } catch (e) {
      fail(e && e.message ? e.message : String(e));
    }
  }

  function frame(now) {
    if (!running) return;
    if (sideways) {  // paused under the prompt; resize() starts the loop again
      last = null;
      return;
    }
    var dt = last === null ? 0 : (now - last) / 1000;
    last = now;
    answeredKinds = {};
    try {
      if (!runModule(dt)) return;
      paintFrame(now);
      describe(now);
      playSounds();
    } catch (e) {
      fail(e && e.message ? e.message : String(e));
      return;
    }
    if (status.frames++ === 0) {
      status.firstFrameMs = performance.now();
      mark("first-frame");
      prepareAudio();
    }
    window.requestAnimationFrame(frame);
  }

  function quit() {
    running = false;
    status.quit = true;
    say("Four Doors has closed.", reload, "Play again");
  }

  function start(form) {
    probeStorage();
    var at = 0, size = form ? form.byteLength : 0;
    if (size) {
      at = Module._malloc(size);
      Module.HEAPU8.set(new Uint8Array(form), at);
    }
    var rc = Module.ccall("fd_start", "number",
      ["string", "string", "string", "string", "number", "string", "string", "number", "number"], [
      params.get("scene") || "", params.get("ads") || "", params.get("banner") || "",
      params.get("platform") || "", Number(params.get("video-seconds")) || 0,
      params.get("lang") || "", browserLanguage(), at, size,
    ]);
    if (at) Module._free(at);
    mark("started");
    if (rc === 4) {
      startFromJson(Module.UTF8ToString(Module._fd_error()));
      return;
    }
    if (rc !== 0) {
      fail("cannot start: " + Module.UTF8ToString(Module._fd_error()));
      return;
    }
    message.hidden = true;
    shown = null;
    document.getElementById("access").hidden = false;
    soundButton.hidden = false;
    resize();
    window.addEventListener("resize", resize);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", resize);
    guardHistory();
    running = true;
    window.requestAnimationFrame(frame);
    keepForOffline();
  }

  // --- offline: the service worker keeps this build for the next visits ---------------------
  // Registered once the game runs, so that it never competes with the first download. A newer
  // build that it finds is told to take over at once: this page has every file it needs.
  function keepForOffline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      function takeOver(worker) {
        if (!worker) return;
        var ask = function () { if (worker.state === "installed") worker.postMessage("fourdoors-take-over"); };
        worker.addEventListener("statechange", ask);
        ask();
      }
      takeOver(registration.waiting);
      takeOver(registration.installing);
      registration.addEventListener("updatefound", function () { takeOver(registration.installing); });
    }, function (e) {
      console.warn("fourdoors: no offline play (" + e + ")");
    });
  }

  window.addEventListener("error", function (e) {
    if (!running && !stopped) fail(e.message || "the game could not be loaded");
  });

  // --- the content read from its JSON ------------------------------------------------------
  // The compact form did not start the game (damaged on its way, or from another build), or a
  // scene in it could not be read during an earlier visit: the content's JSON files, in one
  // file beside the page, are fetched then and written where the game reads them.
  var JSON_KEY = "fourdoors/read-json";  // this build's version, for the rest of the visit
  var jsonLoader = null;

  function readJsonThisVisit() {
    try { return window.sessionStorage.getItem(JSON_KEY) === build.version; } catch (e) { return false; }
  }

  function startFromJson(why) {
    console.warn("fourdoors: the content is read from its JSON (" + why + ")");
    status.contentFrom = "json";
    jsonLoader = jsonLoader || new FourDoorsLoader.Loader(["fourdoors-json.data"], showProgress);
    message.hidden = false;
    retryButton.hidden = true;
    jsonLoader.load().then(function (files) {
      try {
        writeContent(files["fourdoors-json.data"]);
      } catch (e) {
        fail("the content's JSON cannot be read (" + e + ")");
        return;
      }
      start(null);
    }, function (e) {
      status.loadError = e.kind || "failed";
      say(FourDoorsLoader.explain(e), function () { startFromJson(why); });
    });
  }

  function writeContent(bytes) {
    var files = JSON.parse(new TextDecoder().decode(bytes)).files;
    Object.keys(files).forEach(function (path) {
      var full = "/content/" + path;
      Module.FS.mkdirTree(full.slice(0, full.lastIndexOf("/")));
      Module.FS.writeFile(full, files[path]);
    });
  }

  // A scene that the play reached could not be read from the compact form: the game stops as
  // it was (its progress saved), and starting again reads the JSON.
  function unreadable() {
    try { window.sessionStorage.setItem(JSON_KEY, build.version); } catch (e) {}
    if (stopped) return;
    stopped = true;
    running = false;
    status.error = "unreadable: " + Module.UTF8ToString(Module._fd_error());
    console.error("fourdoors: " + status.error);
    say("Sorry, part of Four Doors could not be read. Your progress so far is saved. " +
        "Start it again to play on.", reload);
  }

  // --- the download: the module's script, its WebAssembly and its content, in parallel ---
  // Each is put to use as soon as it is in: the script run, the WebAssembly compiled while it
  // arrives, and the game started once the runtime and the content are both there.
  var build = window.FourDoorsBuild || { version: "" };
  var script = null, wasm = null, form = null;
  var instantiating = null, runtimeReady = false, started = false;

  function mark(what) {
    if (window.performance && performance.mark) performance.mark("fourdoors-" + what);
  }

  function showProgress(loaded, total) {
    var mb = function (n) { return (n / 1048576).toFixed(1); };
    messageText.textContent = words("Loading Four Doors...") + " " + mb(loaded) + " / " + mb(total) + " MB";
    progressBar.hidden = false;
    progressBar.value = total ? loaded / total : 0;
    status.loadedBytes = loaded;
  }

  // Compiled as it arrives, as WebAssembly whatever type the server gave it.
  function compile(response) {
    if (WebAssembly.compileStreaming && response.body) {
      return WebAssembly.compileStreaming(new Response(response.body,
        { headers: { "Content-Type": "application/wasm" } }));
    }
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  }

  function arrived(name, value) {
    mark("arrived " + name);
    if (name === "fourdoors.js") script = value;
    if (name === "fourdoors.wasm") wasm = value;
    if (name === "fourdoors.data") form = value;
    if (script && !script.ran) runScript();
    instantiateWhenReady();
    startWhenReady();
  }

  // Run from its bytes as a file of its own (a blob address), which the browser parses off the
  // page's main thread, rather than as the text of an inline script.
  function runScript() {
    script.ran = true;
    var element = document.createElement("script");
    if (window.URL && URL.createObjectURL && window.Blob) {
      var address = URL.createObjectURL(new Blob([script], { type: "text/javascript" }));
      element.onload = element.onerror = function () { URL.revokeObjectURL(address); };
      element.src = address;
    } else {
      element.text = new TextDecoder().decode(script);
    }
    document.body.appendChild(element);
  }

  function instantiateWhenReady() {
    if (!instantiating || !wasm) return;
    var asked = instantiating;
    instantiating = null;
    WebAssembly.instantiate(wasm, asked.imports).then(function (instance) {
      mark("instantiated");
      asked.receive(instance, wasm);
    }, function (e) { fail("the game's code cannot run here (" + e + ")"); });
  }

  function startWhenReady() {
    if (started || !runtimeReady || !form) return;
    started = true;
    if (readJsonThisVisit()) startFromJson("a scene could not be read from the compact form");
    else start(form);
  }

  var loader = new FourDoorsLoader.Loader(["fourdoors.js", "fourdoors.wasm", "fourdoors.data"],
    showProgress, { "fourdoors.wasm": compile }, arrived);

  function download() {
    message.hidden = false;
    retryButton.hidden = true;
    loader.load().then(function () {
      if (started) return;
      messageText.textContent = words("Starting Four Doors...");
      progressBar.hidden = true;
    }, function (e) {
      if (e instanceof WebAssembly.CompileError) {
        // A browser too old for the game's code (it uses WebAssembly's own exceptions).
        console.warn("fourdoors: the browser cannot compile the game's code: " + e);
        status.error = "old browser";
        say(NEEDS_NEWER_BROWSER);
        return;
      }
      if (!(e instanceof FourDoorsLoader.LoadError)) {
        // Every byte arrived, and the browser cannot compile the game's code.
        fail("the game's code cannot run here (" + e + ")");
        return;
      }
      status.loadError = e.kind || "failed";
      console.warn("fourdoors: download " + status.loadError + ": " + e.file);
      say(FourDoorsLoader.explain(e), download);
    });
  }

  download();
})();
