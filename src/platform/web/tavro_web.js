// Browser glue of the web backend: page events, the canvas, Web Audio and the user's files in IndexedDB.
var TavroWebLibrary = {
  $TavroWeb__deps: ['$FS'],
  $TavroWeb__postset: 'TavroWeb.setUp();',
  $TavroWeb: {
    events: [],
    frame: null,         // where rectangles are put: the page's canvas at scale 1, else a 1:1 canvas of the frame
    frameCtx: null,
    frameW: 0,
    frameH: 0,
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
    BLOCK: 512,          // frames a posted block holds (one message each way per block)
    QUEUE: 8,            // the most blocks the worklet holds; past it the oldest is dropped
    ahead: 0,            // frames to keep mixed ahead of what the worklet has played
    pool: [],            // blocks the worklet handed back, for reuse
    // While the page is hidden nobody is there to hear a sound come late: blocks of 2048 frames,
    // two ahead, a quarter of the messages (the way back to short blocks plays them out first).
    HIDDEN_BLOCK: 2048,
    hiddenPool: [],
    posted: 0,           // frames posted in all
    received: 0,         // frames the worklet had received at its last report
    consumed: 0,         // frames it had played (or dropped) then
    reportFrame: -1,     // the context's frame at that report
    underruns: 0,        // render quanta the worklet had to end with silence
    dropped: 0,          // blocks the worklet dropped from a full queue
    aheadSum: 0,         // frames already ahead when each block was mixed, summed, for the latency
    aheadCount: 0,
    ended: false,
    focused: true,       // the page had the focus when it opened, or regained it since

    // ---- the files: the installed content on demand, the user's folder in IndexedDB ----
    INSTALLED: '/tavro/data/',
    USER: '/user/',
    manifest: null,
    byPath: {},          // installed path -> its file node (contents null until fetched)
    fetching: {},        // installed path -> the promise of its fetch
    lost: {},            // installed paths that could not be fetched: missing until the network is back
    held: [],            // installed nodes with their content, oldest first (dropped past the budget)
    heldBytes: 0,
    HELD_BUDGET: 4 << 20,
    fetchesBeforeFirstFrame: 0,
    copies: {},          // user path -> the token of the background copy that is to land there
    copySerial: 0,
    db: null,            // the user's folder in IndexedDB (IDBFS's layout: one record per path)
    writes: null,        // this tab's writes, in order (a promise)
    unsaved: false,      // a write failed: said once
    locks: {},           // lock path -> the function that lets it go
    // Whether the note that nothing can be saved was shown.
    noteShown: false,

    setUp: function() {
      TavroWeb.writes = Promise.resolve();
      if (typeof document === 'undefined') return;  // no page (a test program under node): no files to bring
      addOnPreRun(function() {
        addRunDependency('tavro-content');
        TavroWeb.loadContent().then(function() { removeRunDependency('tavro-content'); });
        addRunDependency('tavro-user-files');
        TavroWeb.loadUserFiles().then(function() { removeRunDependency('tavro-user-files'); });
      });
      // Every replace in the user's folder ends with a rename onto the file: that file alone is stored.
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var r = rename.apply(FS, arguments);
        to = String(to);
        if (to.indexOf(TavroWeb.USER) === 0) {
          delete TavroWeb.copies[to];
          TavroWeb.store(to);
        }
        return r;
      };
    },

    // The manifest's files as read-only nodes of their true size under /tavro/data, folders
    // dated long ago (so the backend's listings are kept); the start-up pack fills its files in.
    loadContent: function() {
      var W = TavroWeb, early = Module['tavroEarly'];
      return Promise.all([early.manifest, early.pack]).then(function(got) {
        var m = got[0], pack = got[1];
        early.manifest = early.pack = null;  // the pack's files are copied out below: it can go
        if (!m) { Module['tavroContentError'] = 'no manifest'; return; }
        W.manifest = m;
        var ops = null;
        FS.mkdirTree(W.INSTALLED);
        m.files.forEach(function(f, i) {
          var p = W.INSTALLED + f[0], cut = p.lastIndexOf('/');
          FS.mkdirTree(p.substring(0, cut));
          var node = FS.create(p, 0x124 | 0x8000);  // r--r--r--, regular
          node.usedBytes = f[1];
          node.tavroFile = i;
          W.byPath[p] = node;
          ops = node.stream_ops;
        });
        if (ops) W.guardReads(ops);
        if (pack) {
          m.pack.files.forEach(function(e) {
            var f = m.files[e[0]];
            W.hold(W.byPath[W.INSTALLED + f[0]], pack.slice(e[1], e[1] + f[1]));  // the pack itself can go
          });
        }
        var past = new Date(2000, 0, 1).getTime();
        (function age(node) {
          node.timestamp = past;
          if (FS.isDir(node.mode)) for (var k in node.contents) age(node.contents[k]);
        })(FS.lookupPath(W.INSTALLED).node);
      });
    },
    // A node whose content has not come cannot be read (the backend fetches before it opens);
    // a closed one may give its content back to the budget.
    // A file open in the program (a script read line by line while the files it names arrive)
    // keeps its content: the budget never takes it.
    guardReads: function(ops) {
      var read = ops.read, open = ops.open, close = ops.close;
      ops.read = function(stream) {
        if (stream.node.tavroFile !== undefined && !stream.node.contents && stream.node.usedBytes)
          throw new FS.ErrnoError(29);  // EIO
        return read.apply(this, arguments);
      };
      ops.open = function(stream) {
        stream.node.tavroOpen = (stream.node.tavroOpen || 0) + 1;
        if (open) return open.apply(this, arguments);
      };
      ops.close = function(stream) {
        if (stream.node.tavroOpen) --stream.node.tavroOpen;
        if (close) return close.apply(this, arguments);
      };
    },
    hold: function(node, bytes) {
      var W = TavroWeb;
      node.contents = bytes;
      W.held.push(node);
      W.heldBytes += bytes.length;
      W.trim();
    },
    trim: function() {
      var W = TavroWeb;
      // Past the budget the oldest contents go that the content cache holds (it gives them back
      // offline too); the others stay.
      for (var i = 0; W.heldBytes > W.HELD_BUDGET && i < W.held.length - 1;) {
        var old = W.held[i];
        if (!old.tavroCached || old.tavroOpen) { ++i; continue; }
        W.held.splice(i, 1);
        W.heldBytes -= old.contents ? old.contents.length : 0;
        old.contents = null;
      }
    },
    // The end of the first present: the game is shown and playable.
    firstFrame: function() {
      var W = TavroWeb;
      if (W.firstFrameAt) return;
      W.firstFrameAt = performance.now();
      Module['tavroFirstFrameMs'] = W.firstFrameAt;
      Module['tavroFetchesBeforeFirstFrame'] = W.fetchesBeforeFirstFrame;
      if (Module['tavroFirstFrame']) Module['tavroFirstFrame']();
      // The prefetch waits for what is on its way (the start-up's music and ambience), so that
      // they do not share the link with it.
      var pending = Object.keys(W.fetching).map(function(k) { return W.fetching[k]; });
      Promise.all(pending).then(function() { setTimeout(W.prefetch, 0); });
    },
    // Notes whether the content cache holds the node's file (so its content may be let go).
    markCached: function(node) {
      var cache = Module['tavroContentCache'](), f = TavroWeb.manifest.files[node.tavroFile];
      if (!cache) return;
      cache.match('c/' + f[2] + (f[3] > 0 && typeof DecompressionStream === 'function' ? '.gz' : '')).then(function(hit) {
        if (hit) node.tavroCached = true;
      }, function() {});
    },
    needsFetch: function(path) {
      var node = TavroWeb.byPath[path];
      return !!(node && !node.contents && node.usedBytes);
    },
    // Before the program is told a file's size: 0 when the size may be told now, 1 when the file
    // is to be fetched first (after the first frame; before it the start-up reads the pack and
    // copies the rest in the background), -1 when it could not be fetched: it is missing, as a
    // missing file is on the desktop, so the game says what it says of that one.
    sizeState: function(path) {
      var W = TavroWeb;
      if (W.lost[path]) return -1;
      return W.needsFetch(path) && W.firstFrameAt ? 1 : 0;
    },
    // Fetches the installed file at `path` into its node: 1 when it is there, 0 when it cannot be
    // had. `waited`: the program waits for it (counted when that holds up the first frame).
    fetchInstalled: function(path, waited) {
      var W = TavroWeb, node = W.byPath[path];
      if (W.lost[path]) return Promise.resolve(0);
      if (!node || node.contents || !node.usedBytes) return Promise.resolve(1);
      if (waited && !W.firstFrameAt) {
        ++W.fetchesBeforeFirstFrame;
        Module['tavroWaitedBeforeFirstFrame'] = (Module['tavroWaitedBeforeFirstFrame'] || []).concat([path]);
      }
      if (!W.fetching[path]) {
        var f = W.manifest.files[node.tavroFile];
        W.fetching[path] = Module['tavroFetchFile']('c/' + f[2], f[1], f[3], false).then(function(bytes) {
          delete W.fetching[path];
          if (!bytes) {
            // Missing from now on (not tried again at every open): the game says what it says of
            // a missing file, the page says why.
            W.lost[path] = true;
            if (waited) W.note('Tavro could not fetch data/' + f[0] + ' from its server (is the network gone?).');
            return 0;
          }
          if (!node.contents) W.hold(node, bytes);
          W.markCached(node);
          return 1;
        });
      }
      return W.fetching[path];
    },
    // Before the first frame, a copy of content that has not come onto a missing file lands later:
    // the start-up's theme and ambience never hold up the first frame.
    copyLater: function(src, dst) {
      var W = TavroWeb;
      if (W.firstFrameAt || !W.needsFetch(src) || dst.indexOf(W.USER) !== 0) return false;
      try { FS.stat(dst); return false; } catch (e) {}
      var token = ++W.copySerial;
      W.copies[dst] = token;
      W.fetchInstalled(src).then(function(ok) {
        if (W.copies[dst] !== token) return;  // written since: that write stands
        delete W.copies[dst];
        if (!ok) {
          W.note('Tavro could not fetch ' + src.substring(W.INSTALLED.length) + ': that sound stays silent.');
          return;
        }
        var cut = dst.lastIndexOf('/'), tmp = dst.substring(0, cut + 1) + '.tavro-write-copy-' + token;
        try {
          FS.mkdirTree(dst.substring(0, cut));
          FS.writeFile(tmp, FS.readFile(src));
          FS.rename(tmp, dst);
        } catch (e) {
          try { FS.unlink(tmp); } catch (e2) {}
        }
      });
      return true;
    },

    // The user's folder: IndexedDB's records read into memory before the program starts. Nothing
    // is written at start; a failure leaves an empty folder and says so once.
    openDb: function() {
      return new Promise(function(resolve, reject) {
        var req = indexedDB.open('/user', 21);
        req.onupgradeneeded = function() {
          var db = req.result;
          var store = db.objectStoreNames.contains('FILE_DATA') ? req.transaction.objectStore('FILE_DATA')
                                                                 : db.createObjectStore('FILE_DATA');
          if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
        };
        req.onsuccess = function() { resolve(req.result); };
        req.onerror = function(e) { e.preventDefault(); reject(req.error); };
        req.onblocked = function() { reject(new Error('blocked')); };
      });
    },
    loadUserFiles: function() {
      var W = TavroWeb;
      FS.mkdirTree(W.USER + 'data');
      var timeout = new Promise(function(r) { setTimeout(function() { r('timeout'); }, 5000); });
      var load = W.openDb().then(function(db) {
        W.db = db;
        return new Promise(function(resolve, reject) {
          var t = db.transaction('FILE_DATA', 'readonly'), store = t.objectStore('FILE_DATA'), keys, values;
          store.getAllKeys().onsuccess = function(e) { keys = e.target.result; };
          store.getAll().onsuccess = function(e) { values = e.target.result; };
          t.oncomplete = function() {
            keys.forEach(function(k, i) { W.place(String(k), values[i]); });
            resolve();
          };
          t.onerror = function() { reject(t.error); };
        });
      });
      return Promise.race([load, timeout]).then(function(r) {
        if (r === 'timeout') W.cannotSave('IndexedDB did not answer');
      }, function(err) { W.cannotSave(err); });
    },
    // One record of IndexedDB into the in-memory folder (a file's content with its time, or a folder).
    place: function(path, record) {
      if (path.indexOf(TavroWeb.USER) !== 0 || !record) return;
      try {
        if (!record.contents) { FS.mkdirTree(path); return; }
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(record.contents));
        var t = record.timestamp instanceof Date ? record.timestamp.getTime() : Number(record.timestamp) || Date.now();
        FS.utime(path, t, t);
      } catch (e) {}
    },
    // Stores the file at `path` as it is now, after this tab's earlier writes.
    store: function(path) {
      var W = TavroWeb;
      W.writes = W.writes.then(function() {
        var bytes, stat;
        try { bytes = FS.readFile(path); stat = FS.stat(path); } catch (e) { return; }
        if (!W.db) { W.cannotSave('no IndexedDB'); return; }
        return new Promise(function(resolve) {
          var t;
          try {
            t = W.db.transaction('FILE_DATA', 'readwrite');
            t.objectStore('FILE_DATA').put({timestamp: stat.mtime, mode: stat.mode, contents: bytes}, path);
          } catch (e) { W.cannotSave(e); resolve(); return; }
          t.oncomplete = function() { Module['tavroSaves'] = (Module['tavroSaves'] || 0) + 1; resolve(); };
          t.onerror = function(e) { e.preventDefault(); W.cannotSave(t.error); resolve(); };
          t.onabort = function() { W.cannotSave(t.error); resolve(); };
        });
      });
      return W.writes;
    },
    // Once: the player's files cannot be kept; the game plays on with them in memory.
    cannotSave: function(why) {
      var W = TavroWeb;
      Module['tavroFileError'] = String(why && why.name ? why.name + ': ' + why.message : why);
      if (W.unsaved) return;
      W.unsaved = true;
      W.note('Your scores and choices cannot be saved in this browser (its storage is full or turned off). ' +
             'The game plays on; they last until the page is closed.');
      Module['tavroCannotSave'] = true;
    },
    note: function(text) {
      if (Module['tavroNote']) Module['tavroNote'](text);
      Module['tavroNotes'] = (Module['tavroNotes'] || []).concat([text]);
    },
    // A save across tabs: the lock "DIR/.NAME.lock" held in every tab of the page (Web Locks),
    // then DIR/NAME brought up to what IndexedDB holds, so that the save merges with it.
    lockShared: function(lockPath, waitMs) {
      var W = TavroWeb, m = /^(.*\/)\.([^\/]+)\.lock$/.exec(lockPath);
      if (!m || lockPath.indexOf(W.USER) !== 0) return Promise.resolve(1);
      var path = m[1] + m[2];
      if (!navigator.locks || !navigator.locks.request) return W.refresh(path).then(function() { return 1; });
      return new Promise(function(resolve) {
        var abort = typeof AbortController === 'function' ? new AbortController() : null;
        var timer = abort ? setTimeout(function() { abort.abort(); }, Math.max(0, waitMs)) : 0;
        navigator.locks.request('tavro:' + path, abort ? {signal: abort.signal} : {}, function() {
          clearTimeout(timer);
          return W.refresh(path).then(function() {
            return new Promise(function(release) {
              W.locks[lockPath] = release;
              resolve(1);
            });
          });
        }).catch(function() {
          // Not had in time: what IndexedDB holds is read in, and the lock is refused (as for one another copy holds).
          W.refresh(path).then(function() { resolve(0); });
        });
      });
    },
    unlockShared: function(lockPath) {
      var W = TavroWeb, release = W.locks[lockPath];
      delete W.locks[lockPath];
      return W.writes.then(function() { if (release) release(); });
    },
    // The file at `path` as IndexedDB holds it now (another tab may have saved it).
    refresh: function(path) {
      var W = TavroWeb;
      if (!W.db) return Promise.resolve();
      return new Promise(function(resolve) {
        try {
          var get = W.db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(path);
          get.onsuccess = function() { if (get.result && get.result.contents) W.place(path, get.result); resolve(); };
          get.onerror = function(e) { e.preventDefault(); resolve(); };
        } catch (e) { resolve(); }
      });
    },

    // After the first frame: the rest of the content into the content cache, a few at a time in
    // the order a player meets it, so that a picker rarely waits and the next visit plays offline.
    prefetch: function() {
      var W = TavroWeb, m = W.manifest;
      if (!m || !Module['tavroContentCache']()) { Module['tavroPrefetched'] = false; return; }
      var list = m.prefetch.slice(), running = 0, done = 0, failed = 0;
      Module['tavroPrefetch'] = {total: list.length, done: 0, failed: 0};
      function next() {
        if (W.ended) return;
        while (running < 3 && list.length) {
          var f = m.files[list.shift()], node = W.byPath[W.INSTALLED + f[0]];
          ++running;
          var got = Module['tavroFetchFile']('c/' + f[2], f[1], f[3], false, true);
          got.then(function(bytes) {
            --running;
            if (bytes) ++done; else ++failed;
            if (bytes && node) node.tavroCached = true;
            Module['tavroPrefetch'] = {total: m.prefetch.length, done: done, failed: failed};
            if (!list.length && !running) {
              Module['tavroPrefetched'] = failed === 0;
              W.trim();
            }
            next();
          });
        }
      }
      next();
    },

    push: function(kind, x, y, buttons, key) {
      if (TavroWeb.events.length < 4096) TavroWeb.events.push([kind, x, y, buttons, key]);
    },
    // Message kinds of platform.h.
    MOVE: 1, LDOWN: 2, LUP: 3, RDOWN: 4, RUP: 5, WHEEL: 6, KEYDOWN: 7, KEYUP: 8, CLOSE: 9,
    keyCode: function(e) {
      var c = e.code || '';
      // A letter is the one the layout gives (as Windows' and SDL's key numbers are), so D, H, R
      // and S are the keys labelled so on Dvorak or Colemak too; without a Latin letter (another
      // script), the key's place.
      if (/^Key[A-Z]$/.test(c) && /^[a-zA-Z]$/.test(e.key || '')) return e.key.toUpperCase().charCodeAt(0);
      if (/^Key[A-Z]$/.test(c)) return c.charCodeAt(3);
      if (/^Digit[0-9]$/.test(c)) return c.charCodeAt(5);
      if (/^F([1-9]|1[0-2])$/.test(c)) return 111 + parseInt(c.substring(1), 10);
      var named = {Enter: 13, NumpadEnter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
                   ArrowDown: 40, Backspace: 8, Tab: 9, Space: 32, Delete: 46, ShiftLeft: 16, ShiftRight: 16,
                   ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18};
      if (named[c]) return named[c];
      // The key that gives '+' and the one that gives '-', and their keypad twins, as Windows numbers them.
      var signs = {Equal: 187, Minus: 189, NumpadAdd: 107, NumpadSubtract: 109};
      if (signs[c]) return signs[c];
      var byKey = {Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, '+': 187, '-': 189};
      return byKey[e.key] || 0;
    },

    // Game controllers (the Gamepad API, standard layout): the D-pad and the left stick give the
    // arrows, A Enter, B Backspace, Start Escape. Read at every poll of the program; changes
    // become key events.
    padButtons: [[12, 38], [13, 40], [14, 37], [15, 39], [0, 13], [1, 8], [9, 27]],
    padHeld: {},    // per controller index: the keys it holds, by key number
    padStick: {},   // per controller index: the left stick's [x, y] directions, -1, 0 or 1
    // One stick axis as a direction, taken past half way and let go inside a quarter.
    stickDirection: function(previous, value) {
      if (value <= -0.5) return -1;
      if (value >= 0.5) return 1;
      if (previous < 0 && value <= -0.25) return -1;
      if (previous > 0 && value >= 0.25) return 1;
      return 0;
    },
    pollPads: function() {
      var W = TavroWeb;
      // A hidden page gets no controller input; not asking lets the browser stop polling them.
      if (!navigator.getGamepads || document.hidden) return;
      var pads;
      try { pads = navigator.getGamepads(); } catch (e) { return; }
      var seen = {};
      for (var i = 0; pads && i < pads.length; ++i) {
        var p = pads[i];
        if (!p || !p.connected) continue;
        seen[p.index] = true;
        var held = W.padHeld[p.index] || (W.padHeld[p.index] = {});
        var stick = W.padStick[p.index] || (W.padStick[p.index] = [0, 0]);
        var now = {};
        W.padButtons.forEach(function(b) {
          var button = p.buttons[b[0]];
          if (button && (button.pressed || button.value > 0.5)) now[b[1]] = true;
        });
        if (p.axes.length >= 2) {
          stick[0] = W.stickDirection(stick[0], p.axes[0]);
          stick[1] = W.stickDirection(stick[1], p.axes[1]);
          if (stick[0]) now[stick[0] < 0 ? 37 : 39] = true;
          if (stick[1]) now[stick[1] < 0 ? 38 : 40] = true;
        }
        W.padChange(held, now);
        W.padHeld[p.index] = now;
      }
      for (var index in W.padHeld) {
        if (seen[index]) continue;  // a controller that went away lets its keys go
        W.padChange(W.padHeld[index], {});
        delete W.padHeld[index];
        delete W.padStick[index];
      }
    },
    padChange: function(before, after) {
      var W = TavroWeb, k;
      for (k in before) if (!after[k]) W.push(W.KEYUP, 0, 0, 0, Number(k));
      for (k in after) if (!before[k]) { W.startAudio(); W.push(W.KEYDOWN, 0, 0, 0, Number(k)); }
    },

    // The page's live region, read by the player's screen reader; the same words again are
    // told apart by a trailing no-break space, so that they are read again.
    say: function(text, asked) {
      var region = document.getElementById('tavro-speech');
      if (region) region.textContent = region.textContent === text ? text + '\u00a0' : text;
      if (asked) TavroWeb.sayAloud(text);
    },
    sayAloud: function(text) {
      if (!window.speechSynthesis || !window.SpeechSynthesisUtterance) return;
      try {
        window.speechSynthesis.cancel();
        window.speechSynthesis.speak(new window.SpeechSynthesisUtterance(text));
      } catch (e) {}
    },
    // Keys the page would act on itself (scrolling, focus moves); function keys stay the
    // browser's too (reload, full screen).
    pageKey: function(k) {
      return k === 8 || k === 9 || k === 13 || k === 27 || k === 32 || (k >= 37 && k <= 40);
    },
    startAudio: function() {
      if (TavroWeb.audio && TavroWeb.audio.state !== 'running') TavroWeb.audio.resume();
    },
    // Sound starts at the first event the browser counts as the player's activation: a key, a
    // mouse button, the end of a tap (never the finger's touch-down, which does not count). The
    // listeners are the window's, in the capture phase, so no handler's preventDefault hides them.
    listenActivation: function() {
      ['keydown', 'mousedown', 'pointerup', 'touchend', 'click'].forEach(function(type) {
        window.addEventListener(type, TavroWeb.startAudio, {capture: true, passive: true});
      });
    },

    listen: function() {
      var canvas = TavroWeb.canvas, W = TavroWeb;
      var buttons = 0;
      function pos(e) { return [Math.round(e.clientX), Math.round(e.clientY)]; }
      function move(e) { var p = pos(e); W.push(W.MOVE, p[0], p[1], buttons, 0); }
      window.addEventListener('mousemove', function(e) { move(e); });
      canvas.addEventListener('mousedown', function(e) {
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
      // Whole notches, positive away from the user: 100 pixels, 3 lines or a page make one.
      var wheelRest = 0;
      canvas.addEventListener('wheel', function(e) {
        wheelRest -= e.deltaMode === 2 ? e.deltaY * 100 : e.deltaMode === 1 ? e.deltaY * 100 / 3 : e.deltaY;
        var notches = wheelRest > 0 ? Math.floor(wheelRest / 100) : -Math.floor(-wheelRest / 100);
        wheelRest -= notches * 100;
        if (notches !== 0) W.push(W.WHEEL, 0, 0, notches, 0);
        e.preventDefault();
      }, {passive: false});
      window.addEventListener('keydown', function(e) {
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
      // The network back: what could not be fetched may come now.
      window.addEventListener('online', function() { W.lost = {}; });
      window.addEventListener('focus', function() { W.focused = true; });

      // Touch: a tap is a left click, a drag a left drag; a long press or a two-finger tap is a
      // right click (the options panel).
      var touch = null;  // {id, x, y, timer, dragging, long}
      var LONG_MS = 500, SLOP = 10;
      // A right click where the finger (or the menu button) is: the game takes clicks inside its
      // frame, and the pointer may be off it since the last touch.
      function rightClick(x, y) {
        W.push(W.MOVE, Math.round(x), Math.round(y), buttons, 0);
        W.push(W.RDOWN, 0, 0, 0, 0);
        W.push(W.RUP, 0, 0, 0, 0);
      }
      canvas.addEventListener('touchstart', function(e) {
        e.preventDefault();
        clearTimeout(W.pointerAway);
        // Only the fingers on the canvas count: one held on the key pad is not a second finger.
        if (e.targetTouches.length >= 2) {
          if (touch) {
            clearTimeout(touch.timer);
            if (touch.dragging) W.push(W.LUP, 0, 0, 0, 0);
            touch.cancelled = true;
          }
          if (!touch || !touch.twoFinger) rightClick(e.targetTouches[0].clientX, e.targetTouches[0].clientY);
          if (touch) touch.twoFinger = true;
          return;
        }
        var t = e.changedTouches[0];
        touch = {id: t.identifier, x: t.clientX, y: t.clientY, dragging: false, cancelled: false};
        touch.timer = setTimeout(function() {
          if (touch && !touch.dragging && !touch.cancelled) { touch.cancelled = true; rightClick(touch.x, touch.y); }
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
      // After a touch the game's drawn pointer goes off the picture (no hover is left behind),
      // a few frames later so that the tap is taken where it was; a mouse that moves brings it back.
      function pointerAway() {
        clearTimeout(W.pointerAway);
        W.pointerAway = setTimeout(function() { W.push(W.MOVE, -10000, -10000, 0, 0); }, 150);
      }
      window.addEventListener('mousemove', function() { clearTimeout(W.pointerAway); }, true);
      function touchEnd(e) {
        e.preventDefault();
        if (e.targetTouches.length === 0) pointerAway();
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
        menu.addEventListener('click', function(e) {
          var r = menu.getBoundingClientRect();
          rightClick(r.left + r.width / 2, r.top + r.height / 2);
          e.preventDefault();
        });
      }
      W.listenKeyPad();
      W.listenActivation();
    },

    // The key pad: arrows, Enter and Escape as the keyboard sends them, for players without one
    // (the high score's name entry reads keys only). Hidden until the page's first touch.
    pad: null,
    touched: false,  // a touch came: the menu button may show over the picture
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
        b.addEventListener('touchstart', function(e) { e.preventDefault(); press(b, true); },
                           {passive: false});
        function lift(e) { e.preventDefault(); if (e.targetTouches.length === 0) press(b, false); }
        b.addEventListener('touchend', lift, {passive: false});
        b.addEventListener('touchcancel', lift, {passive: false});
        b.addEventListener('mousedown', function(e) {
          e.preventDefault();
          if (e.button !== 0) return;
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
        W.touched = true;
        if (W.ended) return;
        pad.style.display = '';
        W.placeMenu();
        W.placeKeyPad();
      }
      window.addEventListener('touchstart', firstTouch, {capture: true, passive: true});
    },
    // The menu button: in the letterbox margin where there is one wide enough (the right, the
    // left, then the top or bottom bar), else over the picture's top left corner: never over the
    // logo, which the games draw top right (Tavro) or bottom right (Solitaire). Over the picture
    // it covers the first Tavro card's index, so it shows there only once the page was touched:
    // a mouse's right click and the keys open the panel without it.
    placeMenu: function() {
      var menu = document.getElementById('tavro-menu');
      if (!menu) return;
      var v = TavroWeb.view, pw = window.innerWidth, ph = window.innerHeight;
      var right = pw - v[0] - v[2], left = v[0], top = v[1], bottom = ph - v[1] - v[3];
      var EDGE = 6, MIN = 32, MAX = 44;
      var fit = function(room) { return Math.min(MAX, room - 2 * EDGE); };
      var size, x, y, over = false;
      if (fit(right) >= MIN) { size = fit(right); x = v[0] + v[2] + (right - size) / 2; y = EDGE; }
      else if (fit(left) >= MIN) { size = fit(left); x = (left - size) / 2; y = EDGE; }
      else if (fit(top) >= MIN) { size = fit(top); x = pw - EDGE - size; y = (top - size) / 2; }
      else if (fit(bottom) >= MIN) { size = fit(bottom); x = pw - EDGE - size; y = v[1] + v[3] + (bottom - size) / 2; }
      else { size = 40; x = v[0] + EDGE; y = v[1] + EDGE; over = true; }
      menu.style.visibility = over && !TavroWeb.touched ? 'hidden' : 'visible';
      menu.style.left = Math.round(x) + 'px';
      menu.style.top = Math.round(y) + 'px';
      menu.style.right = 'auto';
      menu.style.width = menu.style.height = Math.round(size) + 'px';
      menu.style.lineHeight = Math.round(size - 4) + 'px';
      menu.style.opacity = over ? '0.6' : '1';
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
    // Opaque (every pixel put is) and desynchronized: the browser composites the canvas without
    // blending it over the page and without waiting on its frame (a third less CPU per frame put).
    W.ctx = W.canvas.getContext('2d', {alpha: false, desynchronized: true});
    W.frameW = width;
    W.frameH = height;
    W.frame = W.canvas;
    W.frameCtx = W.ctx;
    W.canvas.style.display = '';
    // The canvas holds the keyboard focus, so a screen reader passes the keys to the game.
    try { W.canvas.focus({preventScroll: true}); } catch (e) {}
    W.listen();
    // What the page and its tests read: the frame as shown, and the present timings.
    Module['tavroFrameCanvas'] = W.frame;
    Module['tavroStats'] = function() {
      var p = Module['_WebFrameStats']() >> 3;
      return {frames: HEAPF64[p], drawMs: HEAPF64[p + 1], convertMs: HEAPF64[p + 2], putMs: HEAPF64[p + 3],
              shown: HEAPF64[p + 4], puts: HEAPF64[p + 7]};
    };
    // What the page holds besides the program's own memory, for the memory figures.
    Module['tavroMemory'] = function() {
      return {wasmBytes: HEAPU8.length, heldContentBytes: W.heldBytes, heldFiles: W.held.length};
    };
    Module['tavroPointer'] = function() {
      var p = Module['_WebFrameStats']() >> 3;
      return {x: HEAPF64[p + 5], y: HEAPF64[p + 6]};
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

  tavro_web_speak__deps: ['$TavroWeb'],
  tavro_web_speak: function(utterance, asked) { TavroWeb.say(UTF8ToString(utterance), asked !== 0); },

  tavro_web_speak_box__deps: ['$TavroWeb'],
  tavro_web_speak_box: function(utterance, asked) { if (asked) TavroWeb.sayAloud(UTF8ToString(utterance)); },

  tavro_web_poll_pads__deps: ['$TavroWeb'],
  tavro_web_poll_pads: function() { TavroWeb.pollPads(); },

  tavro_web_page_size: function(out) {
    HEAP32[out >> 2] = window.innerWidth;
    HEAP32[(out >> 2) + 1] = window.innerHeight;
    HEAP32[(out >> 2) + 2] = Math.round((window.devicePixelRatio || 1) * 1000);
  },

  tavro_web_layout__deps: ['$TavroWeb'],
  tavro_web_layout: function(x, y, w, h, scale) {
    var W = TavroWeb, c = W.canvas;
    W.scale = scale;
    c.width = W.frameW * scale;
    c.height = W.frameH * scale;
    // At scale 1 the rectangles go straight onto the page's canvas; larger, through a canvas of the
    // frame's own size drawn onto it whole pixel by whole pixel.
    if (scale === 1) {
      W.frame = c;
      W.frameCtx = W.ctx;
    } else if (W.frame === c) {
      W.frame = document.createElement('canvas');
      W.frame.width = W.frameW;
      W.frame.height = W.frameH;
      W.frameCtx = W.frame.getContext('2d');
    }
    Module['tavroFrameCanvas'] = W.frame;
    c.style.left = x + 'px';
    c.style.top = y + 'px';
    c.style.width = w + 'px';
    c.style.height = h + 'px';
    // Whole multiples are drawn pixel for pixel; only what remains is smoothed by the page.
    var exact = Math.abs(w * (window.devicePixelRatio || 1) - c.width) < 0.5;
    c.style.imageRendering = exact ? 'pixelated' : 'auto';
    W.ctx.imageSmoothingEnabled = false;
    W.view = [x, y, w, h];
    W.placeMenu();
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
    if (W.frame === W.canvas) return;
    var s = W.scale;
    W.ctx.imageSmoothingEnabled = false;
    W.ctx.drawImage(W.frame, x, y, w, h, x * s, y * s, w * s, h * s);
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

  tavro_web_hidden: function() { return document.hidden ? 1 : 0; },

  tavro_web_ended__deps: ['$TavroWeb'],
  tavro_web_ended: function(code) {
    var W = TavroWeb;
    W.ended = true;
    W.stopAudioNodes();
    if (W.audio) { try { W.audio.close(); } catch (e) {} W.audio = null; }
    W.writes.then(function() { Module['tavroEnded'] = true; });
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
    var Context = typeof window === 'undefined' ? null : window.AudioContext || window.webkitAudioContext;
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
    // Two blocks (1024 frames: 23 ms at 44.1 kHz) ahead at most, a block mixed whenever less is
    // queued: the program waits at least once a frame, and a late frame is covered by the queue
    // (three blocks of 256 frames underran in play on a loaded machine). Blocks of 512 frames
    // keep that reach with half the messages of 256 (each wakes a thread on both sides).
    W.ahead = 2 * W.BLOCK;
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
    else if (m.block && m.block.length === 2 * W.HIDDEN_BLOCK) W.hiddenPool.push(m.block);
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
  // transferred; the worklet hands it back once played); hidden, longer blocks further ahead.
  pump: function() {
    var W = TavroWeb;
    if (!W.worklet || W.ended || ABORT) return;
    var hidden = typeof document !== 'undefined' && document.hidden;
    var n = hidden ? W.HIDDEN_BLOCK : W.BLOCK, ahead = hidden ? 2 * W.HIDDEN_BLOCK : W.ahead;
    var pool = hidden ? W.hiddenPool : W.pool, q = W.queued(), mixed = false;
    while (q < ahead) {
      var b = pool.pop() || new Float32Array(2 * n);
      var p = Module['_WebAudioMix'](n) >> 1;
      for (var i = 0; i < n; ++i) {
        b[i] = HEAP16[p + 2 * i] / 32768;
        b[n + i] = HEAP16[p + 2 * i + 1] / 32768;
      }
      W.worklet.port.postMessage(b, [b.buffer]);
      W.posted += n;
      if (!hidden) {  // the latency heard
        W.aheadSum += q;
        ++W.aheadCount;
      }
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
