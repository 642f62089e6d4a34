// The page's side of starchart in the browser: the canvas, the keys, mouse and touches, the
// buttons, and the program's files kept in the browser. Built into starchart.js ahead of the
// program, so it shares the program's file system and memory; web_backend.cpp calls it.
'use strict';

var StarchartPage = (function () {
  var names = ['STARS.DAT', 'SETUP'];
  var directory = '/starchart';   // where the program reads and writes its files
  var bundled = '/bundled';       // the files that come with the page

  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('screen');
  var frame = $('frame');
  var cursor = $('cursor');
  var context = canvas.getContext('2d', { alpha: false });
  var status = $('status');

  // ---- what the user does, in the order done, for the program to take one at a time ----

  var queue = [];
  var wake = null;            // resolves the program's wait when something comes
  var running = false;        // the program runs (not ended, not starting)
  var restartAsked = false;
  var startAgain = null;      // resolves the wait after the program ended

  var Kind = { None: 0, Key: 1, Pointer: 2, Break: 3, Close: 4, SavePicture: 5, Wheel: 6 };

  function push(event) {
    var last = queue[queue.length - 1];
    // Only the latest of a run of pointer moves matters.
    if (event.kind === Kind.Pointer && last && last.kind === Kind.Pointer && last.buttons === event.buttons) {
      queue[queue.length - 1] = event;
    } else {
      queue.push(event);
    }
    if (wake) wake();
  }

  // Where each part of an event goes in the program's PageEvent, as the program's side says
  // (web_backend.cpp, kPageEventLayout): the byte offsets of the seven numbers and the two
  // texts, then the texts' capacity.
  var layout = null;
  var numbers = ['kind', 'modifiers', 'buttons', 'x', 'y', 'width', 'height'];

  function setEventLayout(offsets) { layout = offsets; }

  function write(event, at) {
    for (var k = 0; k < numbers.length; k++) HEAP32[(at + layout[k]) >> 2] = event[numbers[k]] || 0;
    stringToUTF8(event.code || '', at + layout[7], layout[9]);
    stringToUTF8(event.key || '', at + layout[8], layout[9]);
    return event.kind;
  }

  function takeEvent(at) {
    return queue.length ? write(queue.shift(), at) : Kind.None;
  }

  // Waits at most timeoutMs (none: 0) for the next event.
  function waitForEvent(timeoutMs, at) {
    if (queue.length) return Promise.resolve(write(queue.shift(), at));
    return new Promise(function (resolve) {
      var timer = null;
      wake = function () {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        resolve(takeEvent(at));
      };
      timer = setTimeout(function () {
        wake = null;
        resolve(takeEvent(at));
      }, Math.max(0, timeoutMs));
    });
  }

  // ---- the screen ----

  var shownWidth = 0, shownHeight = 0;
  var firstPictureAt = null;

  function showPicture(rgba, width, height) {
    // The chart is the 320x200 page; the look-around keys go with it.
    var look = keyBar.querySelector('[data-group=look]');
    if (look && look.hidden !== (width !== 320)) {
      look.hidden = width !== 320;
      if (!keyBar.hidden) fit();
    }
    if (width !== shownWidth || height !== shownHeight) {
      canvas.width = shownWidth = width;
      canvas.height = shownHeight = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    if (firstPictureAt === null) firstPictureAt = performance.now();
  }

  // Shift+F11, which the program's machine takes on every screen for night vision.
  function nightVision() {
    if (running) push({ kind: Kind.Key, code: 'F11', key: 'F11', modifiers: 1 });
  }

  // Night vision, as the program shows it: the page's own colours follow its screen's.
  function setNightVision(on) {
    document.documentElement.classList.toggle('night', on);
    $('night').setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  function showText(text) {
    $('screen-text').textContent = text;
  }

  // The PC's underline cursor: scan lines 13 and 14 of the cell's 16, in the cell's colour.
  // It blinks for a while after it moved, then stays on, so a waiting page draws nothing.
  function showCursor(shown, column, row, red, green, blue) {
    if (!shown) { cursor.hidden = true; return; }
    cursor.style.left = ((column - 1) * 100 / 80) + '%';
    cursor.style.top = (((row - 1) * 16 + 13) * 100 / 400) + '%';
    cursor.style.background = 'rgb(' + red + ',' + green + ',' + blue + ')';
    cursor.hidden = false;
    cursor.classList.remove('blinking');
    void cursor.offsetWidth;  // starts the blinking again
    cursor.classList.add('blinking');
    typing(true);
  }

  // ---- the layout ----

  var app = $('app');
  var stage = $('stage');
  var keyBar = $('keys');

  // The room the screen has, in CSS pixels: the visible part of the page (the visual
  // viewport, so that a phone's on-screen keyboard does not push the screen away), or the
  // screen in full screen, less what must stay in sight with it: the line at the top, the
  // status line and the key bar, below the screen when the room is taller than wide and
  // beside it otherwise.
  function room() {
    var full = document.fullscreenElement === app;
    var view = window.visualViewport;
    var width = full ? app.clientWidth : view ? view.width : window.innerWidth;
    var height = full ? app.clientHeight : view ? view.height : window.innerHeight;
    var kept = $('bar').offsetHeight + (full ? 0 : $('top').offsetHeight + ($('help').hidden ? 0 : $('help').offsetHeight));
    height -= kept + 4;  // the stage's own padding
    var beside = !keyBar.hidden && width > height;
    stage.classList.toggle('beside', beside);
    if (beside) {
      // As many keys in a column as the height takes (each at least 48 px and the gap).
      keyBar.style.setProperty('--rows', Math.max(1, Math.floor((height - 4) / 52)));
      width -= keyBar.offsetWidth + 4;
    } else if (!keyBar.hidden) {
      keyBar.style.maxWidth = width + 'px';
      height -= keyBar.offsetHeight + 4;
    }
    return { width: Math.max(0, width), height: Math.max(0, height) };
  }

  // The screen's size for a room, in device pixels: a whole multiple of the PC's 320x240
  // (4:3) when that fills at least 90% of the largest 4:3 area the room has, so that every
  // pixel of the chart is as wide as the next; else that largest area itself, shown
  // nearest-neighbour: pixel columns a little uneven are better than a screen too small to
  // read.
  function screenSize(widthPx, heightPx) {
    var largest = Math.floor(Math.min(widthPx, heightPx * 4 / 3));
    var multiple = Math.floor(Math.min(widthPx / 320, heightPx / 240));
    if (multiple >= 1 && 320 * multiple * 320 * multiple >= 0.9 * largest * largest) {
      return { width: 320 * multiple, height: 240 * multiple };
    }
    largest = Math.max(4, largest - largest % 4);
    return { width: largest, height: largest * 3 / 4 };
  }

  var fitting = false;

  function fit() {
    if (fitting) return;
    fitting = true;
    var ratio = window.devicePixelRatio || 1;
    var space = room();
    var size = screenSize(Math.floor(space.width * ratio), Math.floor(space.height * ratio));
    frame.style.width = size.width / ratio + 'px';
    frame.style.height = size.height / ratio + 'px';
    fitting = false;
  }

  // The screen with its key bar and status line go full screen together, so that a touch
  // screen keeps its keys; the screen keeps its 4:3 shape with black around it.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (app.requestFullscreen) {
      app.requestFullscreen().catch(function (error) { say('Full screen was refused: ' + reason(error)); });
    }
  }

  // The help text folds behind its button on a small screen, where it would take the
  // screen's room; a larger one shows it.
  function smallScreen() {
    return window.matchMedia('(max-width: 900px), (max-height: 760px), (pointer: coarse)').matches;
  }

  function showHelp(shown) {
    $('help').hidden = !shown;
    $('show-help').setAttribute('aria-expanded', String(shown));
    $('show-help').setAttribute('aria-pressed', String(shown));
    fit();
  }

  // The keys of the key bar, in groups: each key presses the key of that KeyboardEvent.code
  // (and key text, for a letter; modifiers as the page reports them, 4 for Alt), or does a
  // page's action, labelled as shown and named for a screen reader. A group or key added
  // here shows up on the bar.
  var keyGroups = [
    { name: 'menu', keys: [
      { code: 'ArrowUp', label: '\u2191', name: 'Up' },
      { code: 'ArrowDown', label: '\u2193', name: 'Down' },
      { code: 'Enter', label: 'Enter' },
      { code: 'Escape', label: 'Esc' },
      { code: 'Backspace', label: '\u232B', name: 'Backspace' },
    ] },
    { name: 'chart', keys: [
      { code: 'KeyC', key: 'c', label: 'C' },
      { code: 'KeyM', key: 'm', label: 'M' },
      { code: 'F5', label: 'F5 lines', name: 'F5, constellation lines' },
      { code: 'F6', label: 'F6 names', name: 'F6, names' },
      { code: 'F7', label: 'F7 compass', name: 'F7, compass' },
      { code: 'F8', label: 'F8 planets', name: 'F8, planets' },
      { code: 'F10', label: 'F10 deep sky', name: 'F10, deep-sky objects' },
      { code: 'KeyG', key: 'g', modifiers: 4, label: 'Alt+G grid', name: 'Alt+G, coordinate grid' },
    ] },
    // Looking around from the chart, as Ctrl with the arrows, PgUp, PgDn, End and Home do
    // (the browser keeps Ctrl+PgUp and Ctrl+PgDn for its tabs); shown with the chart.
    { name: 'look', keys: [
      { code: 'ArrowLeft', modifiers: 2, label: '\u25C0', name: 'Ctrl+Left, turn left' },
      { code: 'ArrowRight', modifiers: 2, label: '\u25B6', name: 'Ctrl+Right, turn right' },
      { code: 'ArrowUp', modifiers: 2, label: '\u25B2', name: 'Ctrl+Up, look higher' },
      { code: 'ArrowDown', modifiers: 2, label: '\u25BC', name: 'Ctrl+Down, look lower' },
      { code: 'PageUp', modifiers: 2, label: '+', name: 'Ctrl+PgUp, zoom in' },
      { code: 'PageDown', modifiers: 2, label: '\u2212', name: 'Ctrl+PgDn, zoom out' },
      { code: 'End', modifiers: 2, label: '+1 h', name: 'Ctrl+End, an hour later' },
      { code: 'Home', modifiers: 2, label: '\u22121 h', name: 'Ctrl+Home, an hour earlier' },
    ] },
    // The page's own: full screen in and out where a touch screen has no F11.
    { name: 'page', keys: [
      { id: 'key-full-screen', action: function () { toggleFullScreen(); }, label: 'Full', name: 'Full screen' },
      { id: 'key-night', action: function () { nightVision(); }, label: 'Night', name: 'Night vision' },
    ] },
  ];

  function makeKeyBar() {
    keyGroups.forEach(function (group) {
      var holder = document.createElement('div');
      holder.className = 'group';
      holder.dataset.group = group.name;
      group.keys.forEach(function (key) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = key.label;
        if (key.name) button.setAttribute('aria-label', key.name);
        if (key.action) {
          button.id = key.id;
          button.addEventListener('click', function (event) { event.currentTarget.blur(); key.action(); });
          holder.appendChild(button);
          return;
        }
        button.dataset.code = key.code;
        if (key.key) button.dataset.key = key.key;
        // Pressed on the finger's touch, not its lift, and without taking the focus.
        button.addEventListener('pointerdown', function (event) {
          event.preventDefault();
          if (!running) return;
          push({ kind: Kind.Key, code: key.code, key: key.key || '', modifiers: key.modifiers || 0 });
        });
        holder.appendChild(button);
      });
      keyBar.appendChild(holder);
    });
  }

  // ---- keys ----

  function modifiers(event) {
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGraph ? 2 : 0) | (event.altKey && !altGraph ? 4 : 0) |
           (altGraph ? 8 : 0) | (event.getModifierState && event.getModifierState('NumLock') ? 16 : 0);
  }

  var lone = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock', 'ScrollLock'];

  function onKeyDown(event) {
    if (event.metaKey || lone.indexOf(event.key) >= 0) return;
    // A phone's keyboard tells nothing here: what it types comes as text input.
    if (event.key === 'Unidentified' || event.key === 'Process' || event.keyCode === 229) return;
    if (!running) {
      // After the end the page's own buttons take keys; F12 still saves the picture.
      if (event.code === 'F12') { event.preventDefault(); push({ kind: Kind.SavePicture }); }
      return;
    }
    // Every key goes to the program: none may scroll, reload or leave the page.
    event.preventDefault();
    push({ kind: Kind.Key, code: event.code, key: event.key, modifiers: modifiers(event) });
  }

  // The phone's keyboard, while the program waits for a typed line: a focused text input
  // that nobody sees, whose text goes to the program as typed keys.
  var textInput = $('typing');

  function typing(wanted) {
    if (wanted && document.activeElement !== textInput) {
      textInput.focus({ preventScroll: true });
    }
  }

  function onBeforeInput(event) {
    event.preventDefault();
    if (!running) return;
    if (event.inputType === 'deleteContentBackward') {
      push({ kind: Kind.Key, code: 'Backspace', key: 'Backspace' });
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      push({ kind: Kind.Key, code: 'Enter', key: 'Enter' });
    } else if (event.data) {
      for (var character of event.data) push({ kind: Kind.Key, code: '', key: character });
    }
  }

  // ---- mouse and touch ----

  var buttons = 0;
  var touch = null;  // the finger down on the screen: where and when it came
  var scale = 8;     // positions go in eighths of a CSS pixel

  function pointer(event, withButtons) {
    var area = canvas.getBoundingClientRect();
    return {
      kind: Kind.Pointer, buttons: withButtons,
      x: Math.round((event.clientX - area.left) * scale), y: Math.round((event.clientY - area.top) * scale),
      width: Math.round(area.width * scale), height: Math.round(area.height * scale),
    };
  }

  var buttonBits = [1, 4, 2];  // DOM button 0 left, 1 middle, 2 right

  // Two fingers on the chart look around: pinching zooms a step for each quarter the
  // fingers' distance grows or shrinks, and dragging turns or raises the view a step for
  // each quarter of the screen's width or height moved, the sky following the fingers.
  var fingers = {};   // the fingers down, by pointer id: where they are
  var gesture = null; // two fingers: where they began, as the last step left them
  var pinchStep = 1.25;

  function fingerCount() { return Object.keys(fingers).length; }

  function twoFingers() {
    var points = Object.keys(fingers).slice(0, 2).map(function (id) { return fingers[id]; });
    return { x: (points[0].x + points[1].x) / 2, y: (points[0].y + points[1].y) / 2,
             distance: Math.max(1, Math.hypot(points[0].x - points[1].x, points[0].y - points[1].y)) };
  }

  function lookKey(code, times) {
    for (var i = 0; i < times; ++i) push({ kind: Kind.Key, code: code, key: '', modifiers: 2 });
  }

  function followGesture() {
    var now = twoFingers();
    var area = canvas.getBoundingClientRect();
    var zoom = Math.log(now.distance / gesture.distance) / Math.log(pinchStep);
    var notches = zoom > 0 ? Math.floor(zoom) : Math.ceil(zoom);
    if (notches !== 0) {
      push({ kind: Kind.Wheel, x: notches });
      gesture.distance *= Math.pow(pinchStep, notches);
    }
    var across = (now.x - gesture.x) / (area.width / 4), down = (now.y - gesture.y) / (area.height / 4);
    var turns = across > 0 ? Math.floor(across) : Math.ceil(across);
    var raises = down > 0 ? Math.floor(down) : Math.ceil(down);
    // The sky moves with the fingers: dragging it right turns the view left.
    lookKey(turns > 0 ? 'ArrowLeft' : 'ArrowRight', Math.abs(turns));
    lookKey(raises > 0 ? 'ArrowUp' : 'ArrowDown', Math.abs(raises));
    gesture.x += turns * area.width / 4;
    gesture.y += raises * area.height / 4;
  }

  function onPointerDown(event) {
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    if (event.pointerType === 'mouse') {
      buttons |= buttonBits[event.button] || 0;
      push(pointer(event, buttons));
    } else {
      showKeyBar();
      fingers[event.pointerId] = { x: event.clientX, y: event.clientY };
      if (fingerCount() === 2) {
        // A second finger: no tap and no crosshairs, but a gesture.
        touch = null;
        gesture = twoFingers();
        return;
      }
      if (fingerCount() > 2) return;
      touch = { x: event.clientX, y: event.clientY, at: performance.now(), id: event.pointerId };
      push(pointer(event, 0));
    }
  }

  function onPointerMove(event) {
    if (event.pointerType === 'mouse') {
      push(pointer(event, buttons));
      return;
    }
    if (fingers[event.pointerId]) fingers[event.pointerId] = { x: event.clientX, y: event.clientY };
    if (gesture && fingerCount() >= 2) {
      followGesture();
    } else if (touch && touch.id === event.pointerId) {
      push(pointer(event, 0));
    }
  }

  function liftFinger(event) {
    delete fingers[event.pointerId];
    if (fingerCount() < 2) gesture = null;
  }

  // The wheel, which a mouse driver of the PC never reported, zooms the chart a step a notch
  // (a touchpad's small turns add up to notches); the page itself never scrolls for it.
  var wheelTurned = 0;

  function onWheel(event) {
    event.preventDefault();
    if (!running) return;
    var lines = event.deltaMode === 1 ? event.deltaY * 33 : event.deltaMode === 2 ? event.deltaY * 100 : event.deltaY;
    wheelTurned -= lines;
    var notches = wheelTurned > 0 ? Math.floor(wheelTurned / 100) : Math.ceil(wheelTurned / 100);
    if (notches === 0) return;
    wheelTurned -= notches * 100;
    push({ kind: Kind.Wheel, x: notches });
  }

  // A tap is a left click where the finger was; a drag only moved the crosshairs.
  var tapDistance = 12, tapTime = 500;

  function onPointerUp(event) {
    if (event.pointerType !== 'mouse') liftFinger(event);
    if (event.pointerType === 'mouse') {
      buttons &= ~(buttonBits[event.button] || 0);
      push(pointer(event, buttons));
      return;
    }
    if (!touch || touch.id !== event.pointerId) return;
    var tap = Math.hypot(event.clientX - touch.x, event.clientY - touch.y) < tapDistance &&
              performance.now() - touch.at < tapTime;
    touch = null;
    if (tap) {
      push(pointer(event, 1));
      push(pointer(event, 0));
    }
  }

  function showKeyBar() {
    if (!keyBar.hidden) return;
    keyBar.hidden = false;
    fit();
  }

  // ---- the program's files ----

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  var own = {};    // the user's own files by name, as kept in the browser (or only here)
  var known = {};  // when the program's copy of each file last changed, as last seen

  function modified(path) {
    try { return FS.stat(path).mtime.getTime(); } catch (e) { return null; }
  }

  function prepareDirectory() {
    if (!exists(directory)) FS.mkdir(directory);
    FS.readdir(directory).forEach(function (name) {
      if (name !== '.' && name !== '..') FS.unlink(directory + '/' + name);
    });
    names.forEach(function (name) {
      var bytes = own[name] || (exists(bundled + '/' + name) ? FS.readFile(bundled + '/' + name) : null);
      if (bytes) FS.writeFile(directory + '/' + name, bytes);
      known[name] = modified(directory + '/' + name);
    });
    running = true;
  }

  // Called at every wait of the program: a file it wrote since (a saved SETUP) is kept.
  function keepChangedFiles() {
    var changed = [];
    names.forEach(function (name) {
      var when = modified(directory + '/' + name);
      if (when !== null && when !== known[name]) {
        own[name] = FS.readFile(directory + '/' + name);
        known[name] = when;
        changed.push(name);
      }
    });
    if (!changed.length) return;
    var what = changed.join(' and ');
    keep(changed, function (error) {
      say(error ? what + ' was not kept in this browser (' + reason(error) + '). The program goes on with it; ' +
                  'it is gone when the page closes unless you download it.'
                : what + ' kept in this browser.');
    });
  }

  var plainReasons = { QuotaExceededError: 'no room left for this page', AbortError: 'the write was stopped' };

  function reason(error) {
    // The page's own reasons are plain words.
    if (error instanceof Error && error.name === 'Error') return error.message;
    if (error && error.name) {
      var plain = plainReasons[error.name] ? plainReasons[error.name] + ', ' : '';
      return plain + (error.message ? error.name + ': ' + error.message : error.name);
    }
    return String(error || 'the browser gave no reason');
  }

  // ---- the user's files in the browser ----

  // A database of the page's own, one entry a file under its name, so that each save and each
  // opened file changes its own entry only, whatever another tab of the page keeps meanwhile,
  // and no other program of the same site shares it. A write is one transaction: after a
  // reload the browser has the whole file or the one before.
  var databaseName = 'starchart-files', storeName = 'files';
  var database = null;        // the open database; null while there is none
  var noStorage = null;       // why the browser keeps nothing for this page, once that is known
  var movedMark = 'moved from the old database';
  var asideMark = 'set aside: ';

  function openDatabase(version, done) {
    var request;
    try {
      request = version ? indexedDB.open(databaseName, version) : indexedDB.open(databaseName);
    } catch (error) {
      done(error);
      return;
    }
    request.onupgradeneeded = function () {
      if (!request.result.objectStoreNames.contains(storeName)) request.result.createObjectStore(storeName);
    };
    request.onsuccess = function () {
      var db = request.result;
      // Made by someone else without the page's store (at any version): one version up adds it.
      if (!db.objectStoreNames.contains(storeName)) {
        var next = db.version + 1;
        db.close();
        if (version) { done(new Error('the page\'s database has no room for its files')); return; }
        openDatabase(next, done);
        return;
      }
      // Another tab that needs the database changed gets it; this one opens it again when it
      // next keeps a file.
      db.onversionchange = function () { db.close(); if (database === db) database = null; };
      db.onclose = function () { if (database === db) database = null; };
      done(null, db);
    };
    request.onerror = function (event) {
      event.preventDefault();
      done(request.error);
    };
    request.onblocked = function () {
      done(new Error('another tab of this page holds the storage open; close it and reload'));
      done = function () {};
    };
  }

  // Gives the open database to use(error, db), opening it first when needed.
  function withDatabase(use) {
    if (database) { use(null, database); return; }
    if (typeof indexedDB === 'undefined' || indexedDB === null) {
      use(new Error('this browser has no IndexedDB'));
      return;
    }
    openDatabase(0, function (error, db) {
      if (db) database = db;
      use(error, db);
    });
  }

  // One transaction on the page's store: work(store) makes the requests, done(error) follows
  // when the browser has them all, or when it refused them.
  function transact(mode, work, done) {
    withDatabase(function (error, db) {
      if (error) { done(error); return; }
      var transaction;
      try {
        transaction = db.transaction([storeName], mode);
        work(transaction.objectStore(storeName));
      } catch (thrown) {
        done(thrown);
        return;
      }
      transaction.oncomplete = function () { done(null); };
      transaction.onabort = function () { done(transaction.error || new DOMException('', 'AbortError')); };
      transaction.onerror = function (event) { event.preventDefault(); };
    });
  }

  // Keeps the user's files of these names as they are now (a name with no file of the user's
  // is removed), and nothing else.
  function keep(which, done) {
    transact('readwrite', function (store) {
      which.forEach(function (name) {
        if (own[name]) store.put({ contents: own[name], kept: new Date() }, name);
        else store.delete(name);
      });
    }, done);
  }

  // What the program can read of a stored entry: its bytes, or null for anything else.
  function bytesOf(entry) {
    return entry && entry.contents instanceof Uint8Array ? entry.contents : null;
  }

  // Moves the files the page kept before it had a database of its own (the generic one its
  // file system library made, named after the directory) into the page's, once. What of it
  // is no file is left there, and said so.
  function moveOldFiles(notes, done) {
    var request;
    try { request = indexedDB.open('/saved'); } catch (error) { done(); return; }
    request.onupgradeneeded = function () { request.transaction.abort(); };  // there was none
    request.onerror = function (event) { event.preventDefault(); done(); };
    request.onsuccess = function () {
      var old = request.result;
      var found = {};
      var finish = function () {
        transact('readwrite', function (store) {
          // An entry the page has already is newer than the old database's.
          names.forEach(function (name) {
            if (!found[name]) return;
            var get = store.get(name);
            get.onsuccess = function () {
              if (get.result === undefined) store.put({ contents: found[name], kept: new Date() }, name);
            };
          });
          store.put(true, movedMark);
        }, function (error) {
          if (error) { old.close(); done(); return; }
          // Only now gone from the old database: a move that fails loses nothing.
          try {
            var t = old.transaction(['FILE_DATA'], 'readwrite');
            names.forEach(function (name) { if (found[name]) t.objectStore('FILE_DATA').delete('/saved/' + name); });
            t.oncomplete = t.onabort = function () { old.close(); done(); };
          } catch (ignored) {
            old.close();
            done();
          }
        });
      };
      if (!old.objectStoreNames.contains('FILE_DATA')) { finish(); return; }
      try {
        var store = old.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
        var left = names.length;
        names.forEach(function (name) {
          var get = store.get('/saved/' + name);
          get.onsuccess = function () {
            var entry = get.result;
            // The library's entries say what they are in their mode: only a regular file is one.
            if (entry !== undefined) {
              if (bytesOf(entry) && (entry.mode & 0xF000) === 0x8000) found[name] = entry.contents;
              else notes.push('The ' + name + ' this browser kept for the page is no file it can read: it was left ' +
                              'where it was and the bundled one is used.');
            }
            if (--left === 0) finish();
          };
          get.onerror = function (event) { event.preventDefault(); if (--left === 0) finish(); };
        });
      } catch (error) {
        finish();
      }
    };
  }

  // Reads the user's own files from the browser at the start; an entry the program cannot
  // read is set aside, under a name of its own, and the bundled file used. done(notes) with
  // what the user should know.
  function loadOwnFiles(done) {
    var notes = [];
    withDatabase(function (error) {
      if (error) {
        noStorage = error;
        notes.push('This browser keeps no files for the page (' + reason(error) + '): what you save or open ' +
                   'lasts until the page closes.');
        done(notes);
        return;
      }
      var entries = {};
      transact('readonly', function (store) {
        names.concat([movedMark]).forEach(function (name) {
          store.get(name).onsuccess = function (event) { entries[name] = event.target.result; };
        });
      }, function (error) {
        if (error) {
          notes.push('The files this browser keeps for the page could not be read (' + reason(error) + '): ' +
                     'the bundled ones are used.');
          done(notes);
          return;
        }
        var take = function () {
          var aside = [];
          names.forEach(function (name) {
            if (entries[name] === undefined) return;
            if (bytesOf(entries[name])) { own[name] = bytesOf(entries[name]); return; }
            aside.push(name);
          });
          if (!aside.length) { done(notes); return; }
          transact('readwrite', function (store) {
            aside.forEach(function (name) {
              store.put(entries[name], asideMark + name);
              store.delete(name);
            });
          }, function () {
            aside.forEach(function (name) {
              notes.push('The ' + name + ' this browser kept for the page is no file it can read: it was set aside ' +
                         'and the bundled one is used.');
            });
            done(notes);
          });
        };
        if (entries[movedMark]) { take(); return; }
        moveOldFiles(notes, function () {
          // What was moved is read as if it had been kept here all along.
          transact('readonly', function (store) {
            names.forEach(function (name) {
              store.get(name).onsuccess = function (event) { entries[name] = event.target.result; };
            });
          }, take);
        });
      });
    });
  }

  function restart() {
    if (running) {
      restartAsked = true;
      queue.length = 0;
      push({ kind: Kind.Close });
    } else if (startAgain) {
      startAgain();
    }
  }

  // Opening a file is copying it into the program's directory and starting the program
  // again, as a DOS user would; a bad file then gets the program's own error report.
  function openFile(file, name) {
    file.arrayBuffer().then(function (buffer) {
      own[name] = new Uint8Array(buffer);
      keep([name], function (error) {
        say(error ? 'Opened ' + file.name + ' as ' + name + ' until the page closes: the browser did not keep it (' +
                    reason(error) + ').'
                  : 'Opened ' + file.name + ' as ' + name + '.');
        restart();
      });
    }, function () { say('The file ' + file.name + ' could not be read.'); });
  }

  function nameForDropped(file) {
    return /setup/i.test(file.name) ? 'SETUP' : 'STARS.DAT';
  }

  function useBundledFiles() {
    own = {};
    keep(names, function (error) {
      say(error ? 'Back to the bundled STARS.DAT and SETUP until the page closes: the browser still keeps your own (' +
                  reason(error) + ').'
                : 'Back to the bundled STARS.DAT and SETUP.');
      restart();
    });
  }

  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function downloadSetup() {
    var bytes = exists(directory + '/SETUP') ? FS.readFile(directory + '/SETUP')
              : own.SETUP || FS.readFile(bundled + '/SETUP');
    download(new Blob([bytes], { type: 'application/octet-stream' }), 'SETUP');
  }

  function twoDigits(n) { return (n < 10 ? '0' : '') + n; }

  // starchart-YYYYMMDD-HHMMSS.png, as the window names its screenshots.
  function pictureName() {
    var t = new Date();
    return 'starchart-' + t.getFullYear() + twoDigits(t.getMonth() + 1) + twoDigits(t.getDate()) + '-' +
           twoDigits(t.getHours()) + twoDigits(t.getMinutes()) + twoDigits(t.getSeconds()) + '.png';
  }

  function savePicture(rgba, width, height) {
    var picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    picture.toBlob(function (blob) {
      if (!blob) { say('The picture could not be made.'); return; }
      var name = pictureName();
      download(blob, name);
      say('Saved the screen as ' + name + '.');
    }, 'image/png');
  }

  // ---- the end ----

  function programEnded(exitCode, runError) {
    running = false;
    cursor.hidden = true;
    textInput.blur();
    if (restartAsked) return;
    var why = runError ? 'The program stopped with run-time error ' + exitCode + '.'
            : exitCode === 255 ? 'The program was stopped (Ctrl-Break).' : 'The program has ended.';
    $('ended-why').textContent = why;
    $('ended').hidden = false;
    $('start-again').focus();
  }

  function waitForStartAgain(at) {
    return new Promise(function (resolve) {
      var done = false;
      var finish = function (kind) {
        if (done) return;
        done = true;
        startAgain = null;
        wake = null;
        resolve(kind);
      };
      startAgain = function () { finish(1); };
      if (restartAsked) { restartAsked = false; finish(1); return; }
      // The page's own requests (a picture of the last screen) are served meanwhile.
      var serve = function () {
        if (done) return;
        wake = null;
        if (queue.length) {
          var event = queue.shift();
          if (event.kind === Kind.SavePicture) { write(event, at); finish(0); return; }
        }
        wake = serve;
      };
      serve();
    }).then(function (kind) {
      if (kind === 1) {
        $('ended').hidden = true;
        queue.length = 0;
      }
      return kind;
    });
  }

  function say(text) {
    status.textContent = text;
  }

  // A line below what the status says already (each option of the address not used, what
  // the options chose), once: each start of the program tells its options' lines again.
  function tell(text) {
    if (status.textContent.split('\n').indexOf(text) >= 0) return;
    status.textContent = status.textContent ? status.textContent + '\n' + text : text;
  }

  // ---- the address's options, and the device's position ----

  // What the program reads as its start-up options: the address's query, with "here" turned
  // into the latitude and longitude the browser gave, where it gave them.
  var query = location.search;

  function hasHere(search) {
    return search.replace(/^\?/, '').split('&').some(function (pair) {
      return decodeURIComponent(pair.split('=')[0].replace(/\+/g, ' ')) === 'here';
    });
  }

  // The query with "here" replaced by lat=...&lon=... of the position.
  function withPosition(search, coords) {
    var pairs = search.replace(/^\?/, '').split('&').filter(function (pair) { return pair !== ''; });
    var at = 'lat=' + coords.latitude.toFixed(4) + '&lon=' + coords.longitude.toFixed(4);
    var out = [], placed = false;
    pairs.forEach(function (pair) {
      if (decodeURIComponent(pair.split('=')[0].replace(/\+/g, ' ')) !== 'here') { out.push(pair); return; }
      if (!placed) out.push(at);
      placed = true;
    });
    return '?' + out.join('&');
  }

  var positionErrors = { 1: 'the permission to use it was refused', 2: 'the device does not know it',
                         3: 'it took too long' };

  // Asks the browser for the device's position (after the user's permission, which the
  // browser asks only of a page on https or on this computer); done(coords), or done(null,
  // why) in plain words.
  function askPosition(done) {
    if (!window.isSecureContext || !navigator.geolocation) {
      done(null, 'a browser tells it only to a page on https or on this computer (localhost)');
      return;
    }
    var answered = false;
    var answer = function (coords, why) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      done(coords, why);
    };
    // Nobody answering the browser's question is a refusal too, after a while.
    var timer = setTimeout(function () { answer(null, 'no answer came'); }, 60000);
    navigator.geolocation.getCurrentPosition(function (position) { answer(position.coords); },
      function (error) { answer(null, positionErrors[error.code] || error.message); },
      { enableHighAccuracy: false, timeout: 30000, maximumAge: 600000 });
  }

  // The query for the program of this address: the position where "here" asks for it.
  // Without one, "here" goes to the program as it is, which takes the principal place of
  // the browser's time zone for it as the native programs do.
  function resolveHere(search, done) {
    if (!hasHere(search)) { done(search); return; }
    say('Asking the browser for this device\'s position\u2026');
    askPosition(function (coords, why) {
      if (coords) {
        say('Here: latitude ' + coords.latitude.toFixed(4) + ', longitude ' + coords.longitude.toFixed(4) +
            ', as the browser gave it.');
        done(withPosition(search, coords));
      } else {
        say('Here: the browser did not give this device\'s position: ' + why + '.');
        done(search);
      }
    });
  }

  // The "Here" button: the address asks for the device's position from now on, and the
  // program starts again with it.
  function goHere() {
    var search = hasHere(location.search) ? location.search
               : (location.search && location.search !== '?' ? location.search + '&here' : '?here');
    history.replaceState(null, '', search + location.hash);
    resolveHere(search, function (resolved) {
      query = resolved;
      restart();
    });
  }

  // ---- kept for a visit without network ----

  // The service worker keeps the page's files after the first visit, so that the page starts
  // with no network at all (it works only on https or on this computer, as the position
  // does). A new build's worker fetches the new files meanwhile and takes over: the page
  // running now keeps what it loaded, and says a reload gives the new version.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    var kept = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (kept) {
        $('update').hidden = false;
        fit();
      }
      kept = true;
    });
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      say('This browser keeps no copy of the page for a visit without network: ' + reason(error));
    });
  }

  // ---- the page ----

  function button(id, action) {
    $(id).addEventListener('click', function (event) {
      event.currentTarget.blur();
      action();
    });
  }

  function start() {
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
    textInput.addEventListener('beforeinput', onBeforeInput);
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', function (event) { touch = null; liftFinger(event); });
    canvas.addEventListener('wheel', onWheel, { passive: false });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

    button('full-screen', toggleFullScreen);
    button('save-picture', function () { push({ kind: Kind.SavePicture }); });
    button('night', nightVision);
    button('download-setup', downloadSetup);
    button('bundled-files', useBundledFiles);
    button('start-again', restart);
    button('open-stars', function () { $('stars-file').click(); });
    button('open-setup', function () { $('setup-file').click(); });
    $('stars-file').addEventListener('change', function (event) {
      if (event.target.files[0]) openFile(event.target.files[0], 'STARS.DAT');
      event.target.value = '';
    });
    $('setup-file').addEventListener('change', function (event) {
      if (event.target.files[0]) openFile(event.target.files[0], 'SETUP');
      event.target.value = '';
    });
    document.addEventListener('dragover', function (event) { event.preventDefault(); });
    document.addEventListener('drop', function (event) {
      event.preventDefault();
      var files = event.dataTransfer ? event.dataTransfer.files : [];
      for (var i = 0; i < files.length; ++i) openFile(files[i], nameForDropped(files[i]));
    });
    button('show-help', function () { showHelp($('help').hidden); });
    button('here', goHere);
    button('reload', function () { location.reload(); });
    makeKeyBar();
    if (!document.fullscreenEnabled) $('full-screen').hidden = $('key-full-screen').hidden = true;
    if (window.matchMedia('(pointer: coarse)').matches) keyBar.hidden = false;
    $('help').hidden = smallScreen();
    showHelp(!smallScreen());
    keepForOffline();
  }

  start();

  return {
    setEventLayout: setEventLayout, takeEvent: takeEvent, waitForEvent: waitForEvent,
    showPicture: showPicture, showText: showText, showCursor: showCursor, toggleFullScreen: toggleFullScreen, prepareDirectory: prepareDirectory,
    setNightVision: setNightVision,
    keepChangedFiles: keepChangedFiles, savePicture: savePicture, programEnded: programEnded,
    waitForStartAgain: waitForStartAgain, say: say, tell: tell, reason: reason, loadOwnFiles: loadOwnFiles,
    addressQuery: function () { return query; }, resolveHere: resolveHere,
    setQuery: function (resolved) { query = resolved; },
    firstPictureAt: function () { return firstPictureAt; },
    // Whether the program has taken everything the user did and waits for more.
    idle: function () { return queue.length === 0 && (wake !== null || !running); },
  };
})();

// Messages go to the page, never to the console: a run-time error's report is on the screen.
Module.print = Module.printErr = function (text) { document.getElementById('status').textContent = text; };
// The page's address holds the start-up options: index.html?lat=48.85&lon=2.35&now; "here"
// there waits for the device's position before the program starts.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('position');
  StarchartPage.resolveHere(location.search, function (resolved) {
    StarchartPage.setQuery(resolved);
    removeRunDependency('position');
  });
});

// The program's code comes compressed (starchart.wasm.gz) and is unpacked here, so that the
// page keeps within its budget on any static host without setting that host up. A host that
// unpacks the file on its way (Content-Encoding: gzip) sends code without gzip's first bytes.
Module.instantiateWasm = function (imports, received) {
  fetch('starchart.wasm.gz')
    .then(function (response) {
      if (!response.ok) throw new Error('starchart.wasm.gz: ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    })
    .then(function (bytes) {
      var head = new Uint8Array(bytes.slice(0, 2));
      if (head[0] !== 0x1f || head[1] !== 0x8b) return bytes;
      return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    })
    .then(function (code) { return WebAssembly.instantiate(code, imports); })
    .then(function (result) { received(result.instance, result.module); })
    .catch(function (error) {
      document.getElementById('status').textContent = 'The program could not be loaded: ' + error.message;
    });
  return {};
};

// The bundled files are unpacked before the program starts, and the user's own are read.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('own-files');
  StarchartPage.loadOwnFiles(function (notes) {
    notes.forEach(function (note) { StarchartPage.tell(note); });
    removeRunDependency('own-files');
  });
});
