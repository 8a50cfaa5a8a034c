// Browser glue of the web backend: page events, the canvas, Web Audio and the user's files in IndexedDB.
var TavroWebLibrary = {
  $TavroWeb__deps: ['$FS', '$IDBFS'],
  $TavroWeb__postset: 'TavroWeb.mountUserFiles();',
  $TavroWeb: {
    events: [],
    frame: null,         // the frame's own canvas (1:1), where rectangles are put
    frameCtx: null,
    canvas: null,        // the page's canvas, a whole multiple of the frame
    ctx: null,
    scale: 1,
    image: null,
    imageBuffer: null,
    audio: null,
    processor: null,     // the ScriptProcessor, on that path
    worklet: null,       // the AudioWorkletNode, on that path
    level: 0,            // loudest output sample of the last audio block (0..1)
    heardBlocks: 0,      // audio blocks that were not silent
    // The worklet path: blocks mixed ahead on the program's thread and posted to the worklet.
    BLOCK: 256,          // frames a posted block holds
    QUEUE: 8,            // the most blocks the worklet holds; past it the oldest is dropped
    ahead: 0,            // frames to keep mixed ahead of what the worklet has played
    pool: [],            // blocks the worklet handed back, for reuse
    posted: 0,           // frames posted in all
    received: 0,         // frames the worklet had received at its last report
    consumed: 0,         // frames it had played (or dropped) then
    reportFrame: -1,     // the context's frame at that report
    underruns: 0,        // render quanta the worklet had to end with silence
    dropped: 0,          // blocks the worklet dropped from a full queue
    aheadSum: 0,         // frames already ahead when each block was mixed, summed, for the latency
    aheadCount: 0,
    persistQueued: false,
    persisting: false,
    ended: false,
    focused: true,       // the page had the focus when it opened, or regained it since

    // The user's folder lives in IndexedDB: loaded before the program starts, written back
    // after each rename into it (every save ends with one).
    mountUserFiles: function() {
      addOnPreRun(function() {
        addRunDependency('tavro-user-files');
        FS.mkdir('/user');
        FS.mount(IDBFS, {}, '/user');
        FS.syncfs(true, function(err) {
          if (err) Module['tavroFileError'] = String(err);
          removeRunDependency('tavro-user-files');
        });
      });
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var r = rename.apply(FS, arguments);
        if (String(to).indexOf('/user/') === 0) TavroWeb.persist();
        return r;
      };
    },
    persist: function(done) {
      if (TavroWeb.persisting) { TavroWeb.persistQueued = true; if (done) TavroWeb.afterPersist = done; return; }
      TavroWeb.persisting = true;
      FS.syncfs(false, function(err) {
        TavroWeb.persisting = false;
        Module['tavroSaves'] = (Module['tavroSaves'] || 0) + (err ? 0 : 1);
        if (err) Module['tavroFileError'] = String(err);
        if (TavroWeb.persistQueued) { TavroWeb.persistQueued = false; TavroWeb.persist(); return; }
        var after = TavroWeb.afterPersist || done;
        TavroWeb.afterPersist = null;
        if (after) after();
      });
    },

    push: function(kind, x, y, buttons, key) {
      if (TavroWeb.events.length < 4096) TavroWeb.events.push([kind, x, y, buttons, key]);
    },
    // Message kinds of platform.h.
    MOVE: 1, LDOWN: 2, LUP: 3, RDOWN: 4, RUP: 5, WHEEL: 6, KEYDOWN: 7, KEYUP: 8, CLOSE: 9,
    keyCode: function(e) {
      var c = e.code || '';
      if (/^Key[A-Z]$/.test(c)) return c.charCodeAt(3);
      if (/^Digit[0-9]$/.test(c)) return c.charCodeAt(5);
      if (/^F([1-9]|1[0-2])$/.test(c)) return 111 + parseInt(c.substring(1), 10);
      var named = {Enter: 13, NumpadEnter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
                   ArrowDown: 40, Backspace: 8, Tab: 9, Space: 32, Delete: 46, ShiftLeft: 16, ShiftRight: 16,
                   ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18};
      if (named[c]) return named[c];
      var byKey = {Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40};
      return byKey[e.key] || 0;
    },
    // Keys the page would act on itself (scrolling, focus moves); function keys stay the
    // browser's too (reload, full screen).
    pageKey: function(k) {
      return k === 8 || k === 9 || k === 13 || k === 27 || k === 32 || (k >= 37 && k <= 40);
    },
    startAudio: function() {
      if (TavroWeb.audio && TavroWeb.audio.state !== 'running') TavroWeb.audio.resume();
    },

    listen: function() {
      var canvas = TavroWeb.canvas, W = TavroWeb;
      var buttons = 0;
      function pos(e) { return [Math.round(e.clientX), Math.round(e.clientY)]; }
      function move(e) { var p = pos(e); W.push(W.MOVE, p[0], p[1], buttons, 0); }
      window.addEventListener('mousemove', function(e) { move(e); });
      canvas.addEventListener('mousedown', function(e) {
        W.startAudio();
        move(e);
        if (e.button === 0) { buttons |= 1; W.push(W.LDOWN, 0, 0, 0, 0); }
        else if (e.button === 2) { buttons |= 2; W.push(W.RDOWN, 0, 0, 0, 0); }
        e.preventDefault();
      });
      window.addEventListener('mouseup', function(e) {
        if (e.button === 0 && (buttons & 1)) { buttons &= ~1; W.push(W.LUP, 0, 0, 0, 0); }
        else if (e.button === 2 && (buttons & 2)) { buttons &= ~2; W.push(W.RUP, 0, 0, 0, 0); }
      });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      canvas.addEventListener('wheel', function(e) { W.push(W.WHEEL, 0, 0, 0, 0); e.preventDefault(); },
                              {passive: false});
      window.addEventListener('keydown', function(e) {
        W.startAudio();
        var k = W.keyCode(e);
        if (!k) return;
        W.push(W.KEYDOWN, 0, 0, 0, k);
        if (W.pageKey(k)) e.preventDefault();
      });
      window.addEventListener('keyup', function(e) {
        var k = W.keyCode(e);
        if (!k) return;
        W.push(W.KEYUP, 0, 0, 0, k);
        if (W.pageKey(k)) e.preventDefault();
      });
      window.addEventListener('blur', function() { W.focused = false; W.push(0, 0, 0, 0, 0); });
      window.addEventListener('focus', function() { W.focused = true; });

      // Touch: a tap is a left click, a drag a left drag; a long press or a two-finger tap is a
      // right click (the options panel).
      var touch = null;  // {id, x, y, timer, dragging, long}
      var LONG_MS = 500, SLOP = 10;
      function rightClick() { W.push(W.RDOWN, 0, 0, 0, 0); W.push(W.RUP, 0, 0, 0, 0); }
      canvas.addEventListener('touchstart', function(e) {
        e.preventDefault();
        W.startAudio();
        // Only the fingers on the canvas count: one held on the key pad is not a second finger.
        if (e.targetTouches.length >= 2) {
          if (touch) {
            clearTimeout(touch.timer);
            if (touch.dragging) W.push(W.LUP, 0, 0, 0, 0);
            touch.cancelled = true;
          }
          if (!touch || !touch.twoFinger) rightClick();
          if (touch) touch.twoFinger = true;
          return;
        }
        var t = e.changedTouches[0];
        touch = {id: t.identifier, x: t.clientX, y: t.clientY, dragging: false, cancelled: false};
        touch.timer = setTimeout(function() {
          if (touch && !touch.dragging && !touch.cancelled) { touch.cancelled = true; rightClick(); }
        }, LONG_MS);
      }, {passive: false});
      canvas.addEventListener('touchmove', function(e) {
        e.preventDefault();
        if (!touch || touch.cancelled) return;
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i];
          if (t.identifier !== touch.id) continue;
          if (!touch.dragging && Math.abs(t.clientX - touch.x) + Math.abs(t.clientY - touch.y) > SLOP) {
            clearTimeout(touch.timer);
            touch.dragging = true;
            W.push(W.MOVE, Math.round(touch.x), Math.round(touch.y), 0, 0);
            W.push(W.LDOWN, 0, 0, 0, 0);
          }
          if (touch.dragging) W.push(W.MOVE, Math.round(t.clientX), Math.round(t.clientY), 1, 0);
        }
      }, {passive: false});
      function touchEnd(e) {
        e.preventDefault();
        if (!touch || e.targetTouches.length > 0) return;
        clearTimeout(touch.timer);
        if (touch.dragging) {
          W.push(W.LUP, 0, 0, 0, 0);
        } else if (!touch.cancelled && e.type === 'touchend') {
          W.push(W.MOVE, Math.round(touch.x), Math.round(touch.y), 0, 0);
          W.push(W.LDOWN, 0, 0, 0, 0);
          W.push(W.LUP, 0, 0, 0, 0);
        }
        touch = null;
      }
      canvas.addEventListener('touchend', touchEnd, {passive: false});
      canvas.addEventListener('touchcancel', touchEnd, {passive: false});

      var menu = document.getElementById('tavro-menu');
      if (menu) {
        menu.style.display = '';
        menu.addEventListener('click', function(e) { W.startAudio(); rightClick(); e.preventDefault(); });
      }
      W.listenKeyPad();
    },

    // The key pad: arrows, Enter and Escape as the keyboard sends them, for players without one
    // (the high score's name entry reads keys only). Hidden until the page's first touch.
    pad: null,
    view: [0, 0, 0, 0],  // the picture's place on the page: x, y, width, height
    listenKeyPad: function() {
      var W = TavroWeb, pad = document.getElementById('tavro-keys');
      if (!pad) return;
      W.pad = pad;
      var mouseHeld = null;
      function press(b, down) {
        if (b.held === down) return;
        b.held = down;
        b.classList.toggle('held', down);
        W.push(down ? W.KEYDOWN : W.KEYUP, 0, 0, 0, Number(b.getAttribute('data-key')));
      }
      // Default actions prevented: no focus, no scroll or zoom, no click or mouse events after a touch.
      Array.prototype.forEach.call(pad.querySelectorAll('button'), function(b) {
        b.held = false;
        b.addEventListener('touchstart', function(e) { e.preventDefault(); W.startAudio(); press(b, true); },
                           {passive: false});
        function lift(e) { e.preventDefault(); if (e.targetTouches.length === 0) press(b, false); }
        b.addEventListener('touchend', lift, {passive: false});
        b.addEventListener('touchcancel', lift, {passive: false});
        b.addEventListener('mousedown', function(e) {
          e.preventDefault();
          if (e.button !== 0) return;
          W.startAudio();
          mouseHeld = b;
          press(b, true);
        });
      });
      window.addEventListener('mouseup', function(e) {
        if (e.button === 0 && mouseHeld) { press(mouseHeld, false); mouseHeld = null; }
      });
      pad.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      // The backend lets every key go when the page loses the focus; so does the pad.
      window.addEventListener('blur', function() {
        Array.prototype.forEach.call(pad.querySelectorAll('button'), function(b) {
          b.held = false;
          b.classList.remove('held');
        });
        mouseHeld = null;
      });
      function firstTouch() {
        window.removeEventListener('touchstart', firstTouch, true);
        if (W.ended) return;
        pad.style.display = '';
        W.placeKeyPad();
      }
      window.addEventListener('touchstart', firstTouch, {capture: true, passive: true});
    },
    // Beside the picture where the page leaves room (a landscape phone: in the right bar, below
    // the menu button), else below it (portrait), else over its bottom right corner.
    placeKeyPad: function() {
      var W = TavroWeb, pad = W.pad;
      if (!pad || pad.style.display === 'none') return;
      var pw = window.innerWidth, ph = window.innerHeight, v = W.view;
      var GAP = 6, EDGE = 8, MENU = 52, MIN = 40, MAX = 56;
      var wide = function(c) { return 3 * c + 2 * GAP; }, tall = function(c) { return 2 * c + GAP; };
      var clamp = function(c) { return Math.max(MIN, Math.min(MAX, Math.floor(c))); };
      var side = pw - v[0] - v[2], below = ph - v[1] - v[3];
      var cell, left, top, over = false;
      if (side >= wide(MIN) + 2 * EDGE && ph >= tall(MIN) + 2 * EDGE + MENU) {
        cell = clamp(Math.min((side - 2 * EDGE - 2 * GAP) / 3, (ph - 2 * EDGE - MENU - GAP) / 2));
        left = v[0] + v[2] + (side - wide(cell)) / 2;
        top = ph - EDGE - tall(cell);
      } else if (below >= tall(MIN) + 2 * EDGE) {
        cell = clamp(Math.min((below - 2 * EDGE - GAP) / 2, (pw - 2 * EDGE - 2 * GAP) / 3));
        left = (pw - wide(cell)) / 2;
        top = v[1] + v[3] + (below - tall(cell)) / 2;
      } else {
        cell = 44;
        over = true;
        left = pw - EDGE - wide(cell);
        top = ph - EDGE - tall(cell);
      }
      pad.classList.toggle('over', over);
      pad.style.setProperty('--cell', cell + 'px');
      pad.style.left = Math.round(left) + 'px';
      pad.style.top = Math.round(top) + 'px';
    },
  },

  tavro_web_open__deps: ['$TavroWeb'],
  tavro_web_open: function(width, height) {
    var W = TavroWeb;
    W.canvas = Module['canvas'] || document.getElementById('tavro-canvas');
    W.ctx = W.canvas.getContext('2d');
    W.frame = document.createElement('canvas');
    W.frame.width = width;
    W.frame.height = height;
    W.frameCtx = W.frame.getContext('2d');
    W.canvas.style.display = '';
    W.listen();
    // What the page and its tests read: the frame as shown, and the present timings.
    Module['tavroFrameCanvas'] = W.frame;
    Module['tavroStats'] = function() {
      var p = Module['_WebFrameStats']() >> 3;
      return {frames: HEAPF64[p], drawMs: HEAPF64[p + 1], convertMs: HEAPF64[p + 2], putMs: HEAPF64[p + 3]};
    };
    if (Module['tavroOpened']) Module['tavroOpened']();
  },

  tavro_web_next_event__deps: ['$TavroWeb'],
  tavro_web_next_event: function(out) {
    var e = TavroWeb.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 5; ++i) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  },

  tavro_web_page_size: function(out) {
    HEAP32[out >> 2] = window.innerWidth;
    HEAP32[(out >> 2) + 1] = window.innerHeight;
    HEAP32[(out >> 2) + 2] = Math.round((window.devicePixelRatio || 1) * 1000);
  },

  tavro_web_layout__deps: ['$TavroWeb'],
  tavro_web_layout: function(x, y, w, h, scale) {
    var W = TavroWeb, c = W.canvas;
    W.scale = scale;
    c.width = W.frame.width * scale;
    c.height = W.frame.height * scale;
    c.style.left = x + 'px';
    c.style.top = y + 'px';
    c.style.width = w + 'px';
    c.style.height = h + 'px';
    // Whole multiples are drawn pixel for pixel; only what remains is smoothed by the page.
    var exact = Math.abs(w * (window.devicePixelRatio || 1) - c.width) < 0.5;
    c.style.imageRendering = exact ? 'pixelated' : 'auto';
    W.ctx.imageSmoothingEnabled = false;
    W.view = [x, y, w, h];
    W.placeKeyPad();
  },

  tavro_web_put__deps: ['$TavroWeb'],
  tavro_web_put: function(rgba, width, height, x, y, w, h) {
    var W = TavroWeb;
    if (!W.image || W.imageBuffer !== HEAPU8.buffer || W.imagePtr !== rgba || W.image.width !== width ||
        W.image.height !== height) {
      W.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      W.imageBuffer = HEAPU8.buffer;
      W.imagePtr = rgba;
    }
    W.frameCtx.putImageData(W.image, 0, 0, x, y, w, h);
    var s = W.scale;
    W.ctx.imageSmoothingEnabled = false;
    W.ctx.drawImage(W.frame, x, y, w, h, x * s, y * s, w * s, h * s);
    if (!W.firstFrameAt) {
      W.firstFrameAt = performance.now();
      Module['tavroFirstFrameMs'] = W.firstFrameAt;
    }
  },

  tavro_web_show_pointer__deps: ['$TavroWeb'],
  tavro_web_show_pointer: function(show) {
    if (TavroWeb.canvas) TavroWeb.canvas.style.cursor = show ? 'default' : 'none';
  },

  tavro_web_message_box: function(text, caption) {
    window.alert(UTF8ToString(caption) + '\n\n' + UTF8ToString(text));
  },

  tavro_web_active__deps: ['$TavroWeb'],
  tavro_web_active: function() {
    return (!document.hidden && TavroWeb.focused) ? 1 : 0;
  },

  tavro_web_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  tavro_web_ended__deps: ['$TavroWeb'],
  tavro_web_ended: function(code) {
    var W = TavroWeb;
    W.ended = true;
    W.stopAudioNodes();
    if (W.audio) { try { W.audio.close(); } catch (e) {} W.audio = null; }
    W.persist(function() { Module['tavroEnded'] = true; });
    if (W.canvas) W.canvas.style.display = 'none';
    var menu = document.getElementById('tavro-menu');
    if (menu) menu.style.display = 'none';
    if (W.pad) W.pad.style.display = 'none';
    var msg = document.getElementById('tavro-message');
    if (msg) {
      msg.textContent = 'The game has ended. Reload the page to play again.';
      msg.style.display = '';
    }
    Module['tavroExitCode'] = code;
  },

  tavro_web_audio_open__deps: ['$TavroWeb'],
  tavro_web_audio_open: function() {
    var W = TavroWeb;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { Module['tavroNoSound'] = true; return 0; }
    try { W.audio = new Context(); } catch (e) { Module['tavroNoSound'] = true; return 0; }
    Module['tavroAudioStats'] = TavroWeb.audioReport;
    var forced = new URLSearchParams(location.search).get('audio') === 'script';
    if (forced || typeof AudioWorkletNode === 'undefined' || !W.audio.audioWorklet ||
        typeof Blob === 'undefined' || !window.URL || !URL.createObjectURL) {
      W.startScript(W.audio, forced ? 'asked for (?audio=script)' : 'no AudioWorklet');
    } else {
      W.startWorklet(W.audio);
    }
    return W.audio.sampleRate;
  },

  tavro_web_audio_pump__deps: ['$TavroWeb'],
  tavro_web_audio_pump: function() { TavroWeb.pump(); },

  tavro_web_audio_close__deps: ['$TavroWeb'],
  tavro_web_audio_close: function() {
    var W = TavroWeb;
    W.stopAudioNodes();
    if (W.audio) { W.audio.close(); W.audio = null; }
  },
};

// Web Audio output. Either path mixes through _WebAudioMix, on the program's own thread (the
// table needs no lock): the AudioWorklet path mixes ahead at each wait of the program and at
// each block the worklet hands back; the ScriptProcessor path (where the worklet is missing or
// fails to load, or ?audio=script) mixes in onaudioprocess.
Object.assign(TavroWebLibrary.$TavroWeb, {
  // The output latency in ms: what is mixed ahead of the output plus the context's own.
  latencyMs: function(aheadFrames) {
    var a = TavroWeb.audio;
    return 1000 * (aheadFrames / a.sampleRate + (a.baseLatency || 0) + (a.outputLatency || 0));
  },
  // What the page and its tests read about the sound: the level and counts as numbers at each
  // block, the rest from Module.tavroAudioStats() when asked.
  audioStats: function() {
    var W = TavroWeb;
    Module['tavroAudioLevel'] = W.level;
    Module['tavroHeardBlocks'] = W.heardBlocks;
    Module['tavroAudioUnderruns'] = W.underruns;
  },
  audioReport: function() {
    var W = TavroWeb, a = W.audio;
    if (!a) return null;
    // Mixed ahead of the output: the processor's block (it is played after the block that fills
    // it), or the frames the worklet already held when each block was mixed, on average.
    var ahead = W.processor ? W.processor.bufferSize : (W.aheadCount ? W.aheadSum / W.aheadCount : W.ahead);
    return {path: Module['tavroAudioPath'], why: Module['tavroAudioWhy'] || '', rate: a.sampleRate,
            state: a.state, aheadMs: 1000 * ahead / a.sampleRate, baseLatencyMs: 1000 * (a.baseLatency || 0),
            outputLatencyMs: 1000 * (a.outputLatency || 0), latencyMs: W.latencyMs(ahead),
            underruns: W.underruns, dropped: W.dropped, heardBlocks: W.heardBlocks, pooled: W.pool.length};
  },
  stopAudioNodes: function() {
    var W = TavroWeb;
    if (W.processor) { W.processor.disconnect(); W.processor.onaudioprocess = null; W.processor = null; }
    if (W.worklet) { W.worklet.port.onmessage = null; W.worklet.disconnect(); W.worklet = null; }
  },

  startScript: function(context, why) {
    var W = TavroWeb;
    var block = 512;  // about the desktop builds' latency; the game yields at least once a frame
    W.processor = context.createScriptProcessor(block, 0, 2);
    W.processor.onaudioprocess = function(ev) {
      var out = ev.outputBuffer, n = out.length;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      if (W.ended || ABORT) { left.fill(0); right.fill(0); return; }
      var p = Module['_WebAudioMix'](n) >> 1, peak = 0;
      for (var i = 0; i < n; ++i) {
        var l = HEAP16[p + 2 * i], r = HEAP16[p + 2 * i + 1];
        left[i] = l / 32768;
        right[i] = r / 32768;
        var a = l < 0 ? -l : l, b = r < 0 ? -r : r;
        if (a > peak) peak = a;
        if (b > peak) peak = b;
      }
      W.level = peak / 32768;
      if (peak > 0) ++W.heardBlocks;
      W.audioStats();
    };
    W.processor.connect(context.destination);
    Module['tavroAudioPath'] = 'script';
    Module['tavroAudioWhy'] = why;
    W.audioStats();
  },

  startWorklet: function(context) {
    var W = TavroWeb;
    var url = URL.createObjectURL(new Blob(['(' + W.workletModule.toString() + ')();'],
                                           {type: 'text/javascript'}));
    Module['tavroAudioPath'] = 'loading';
    // A new context's counts start from nothing (a device opened again after a close).
    W.posted = W.received = W.consumed = W.underruns = W.dropped = W.aheadSum = W.aheadCount = 0;
    W.reportFrame = -1;
    // Four blocks (1024 frames: 23 ms at 44.1 kHz) ahead at most, a block mixed whenever less is
    // queued: the program waits at least once a frame, and a late frame is covered by the queue
    // (three blocks underran in play on a loaded machine).
    W.ahead = 4 * W.BLOCK;
    context.audioWorklet.addModule(url).then(function() {
      URL.revokeObjectURL(url);
      if (W.audio !== context || W.ended) return;
      var node = new AudioWorkletNode(context, 'tavro-output', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        processorOptions: {queue: W.QUEUE}});
      node.port.onmessage = function(e) { W.report(e.data); };
      node.connect(context.destination);
      W.worklet = node;
      Module['tavroAudioPath'] = 'worklet';
      W.pump();
    }).catch(function(err) {
      URL.revokeObjectURL(url);
      if (W.audio !== context || W.ended) return;
      W.stopAudioNodes();
      W.startScript(context, 'the worklet failed: ' + err);
    });
  },

  // A report of the worklet: a block handed back, its counts, the loudest sample it played.
  report: function(m) {
    var W = TavroWeb;
    if (m.block && m.block.length === 2 * W.BLOCK) W.pool.push(m.block);
    W.received = m.received;
    W.consumed = m.consumed;
    W.reportFrame = m.frame;
    W.underruns = m.underruns;
    W.dropped = m.dropped;
    if (m.played) {
      W.level = m.peak;
      if (m.peak > 0) ++W.heardBlocks;
    }
    W.audioStats();
    W.pump();
  },

  // Frames mixed and posted that the worklet has not played yet: those still on their way to
  // it, and what it held at its last report less what the context's clock has played since.
  queued: function() {
    var W = TavroWeb, held = W.received - W.consumed;
    if (W.reportFrame >= 0) {
      var since = Math.round(W.audio.currentTime * W.audio.sampleRate) - W.reportFrame;
      if (since > 0) held = held > since ? held - since : 0;
    }
    return W.posted - W.received + held;
  },

  // Mixes blocks until W.ahead frames are ahead of the output and posts them (the buffer
  // transferred; the worklet hands it back once played).
  pump: function() {
    var W = TavroWeb;
    if (!W.worklet || W.ended || ABORT) return;
    var n = W.BLOCK, q = W.queued(), mixed = false;
    while (q < W.ahead) {
      var b = W.pool.pop() || new Float32Array(2 * n);
      var p = Module['_WebAudioMix'](n) >> 1;
      for (var i = 0; i < n; ++i) {
        b[i] = HEAP16[p + 2 * i] / 32768;
        b[n + i] = HEAP16[p + 2 * i + 1] / 32768;
      }
      W.worklet.port.postMessage(b, [b.buffer]);
      W.posted += n;
      W.aheadSum += q;
      ++W.aheadCount;
      q += n;
      mixed = true;
    }
    if (mixed) W.audioStats();
  },

  // The worklet's module, loaded from a Blob URL (its source is this function's). It plays
  // the posted blocks (left half, then right half) in order from a ring of `queue` blocks;
  // when none is waiting it plays silence, never old data, and counts the quantum an underrun.
  // Each block played (or dropped from a full ring) is handed back with the counts.
  workletModule: function() {
    class TavroOutput extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.size = options.processorOptions.queue;
        this.ring = new Array(this.size);
        this.first = 0;      // ring slot of the block being played
        this.count = 0;      // blocks in the ring
        this.at = 0;         // frames of the first block already played
        this.peak = 0;       // loudest sample of the block being played
        this.received = 0;   // frames received in all
        this.consumed = 0;   // frames played or dropped in all
        this.underruns = 0;
        this.dropped = 0;
        this.started = false;
        this.port.onmessage = (e) => this.take(e.data);
      }
      // Hands a block back; `frame` is the context's frame where the next block starts.
      hand(block, played, frame) {
        this.consumed += block.length >> 1;
        this.port.postMessage({block: block, played: played, peak: this.peak, received: this.received,
                               consumed: this.consumed, frame: frame, underruns: this.underruns,
                               dropped: this.dropped},
                              [block.buffer]);
        this.peak = 0;
      }
      take(block) {
        this.received += block.length >> 1;
        if (this.count === this.size) {
          const old = this.ring[this.first];
          this.at = 0;
          this.ring[this.first] = null;
          this.first = (this.first + 1) % this.size;
          --this.count;
          ++this.dropped;
          this.hand(old, false, currentFrame);
        }
        this.ring[(this.first + this.count) % this.size] = block;
        ++this.count;
        this.started = true;
      }
      process(inputs, outputs) {
        const left = outputs[0][0], right = outputs[0][1] || left, n = left.length;
        let i = 0;
        while (i < n && this.count > 0) {
          const b = this.ring[this.first], frames = b.length >> 1;
          const k = Math.min(n - i, frames - this.at);
          for (let j = 0; j < k; ++j) {
            left[i + j] = b[this.at + j];
            right[i + j] = b[frames + this.at + j];
            // The level as output (what the page's tests hear).
            const a = Math.max(Math.abs(left[i + j]), Math.abs(right[i + j]));
            if (a > this.peak) this.peak = a;
          }
          i += k;
          this.at += k;
          if (this.at === frames) {
            this.ring[this.first] = null;
            this.first = (this.first + 1) % this.size;
            --this.count;
            this.at = 0;
            this.hand(b, true, currentFrame + i);
          }
        }
        if (i < n) {
          left.fill(0, i);
          right.fill(0, i);
          if (this.started) ++this.underruns;
        }
        return true;
      }
    }
    registerProcessor('tavro-output', TavroOutput);
  },
});

mergeInto(LibraryManager.library, TavroWebLibrary);
