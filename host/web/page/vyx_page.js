// The page's side of the web host (host/web/web_host.cpp): the canvas the
// screen is drawn into, the key and pointer events queued for the host to
// take at its polls, the wait the host's idle() awaits, the program's
// standard output, and the end of the program (its status, its last words,
// or the error that stopped it) shown below the picture.
//
// The page's address may carry settings: ?adapter=mda|cga|ega|vga|mcga,
// mouse=0|1, aspect=square|4:3, scale=1..16.
(function () {
  'use strict';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const output = document.getElementById('output');
  const below = document.getElementById('below');

  // Keys by position (KeyboardEvent.code) as USB HID usages, the numbers
  // the PC keyboard of host/pc_keyboard.h takes.
  const KEY_POSITIONS = {};
  'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').forEach((c, i) => { KEY_POSITIONS['Key' + c] = 0x04 + i; });
  '1234567890'.split('').forEach((c, i) => { KEY_POSITIONS['Digit' + c] = 0x1E + i; });
  for (let i = 1; i <= 12; i++) KEY_POSITIONS['F' + i] = 0x3A + i - 1;
  '1234567890'.split('').forEach((c, i) => { KEY_POSITIONS['Numpad' + c] = 0x59 + i; });
  Object.assign(KEY_POSITIONS, {
    Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Space: 0x2C, Minus: 0x2D, Equal: 0x2E,
    BracketLeft: 0x2F, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33, Quote: 0x34,
    Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38, CapsLock: 0x39,
    PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4A, PageUp: 0x4B,
    Delete: 0x4C, End: 0x4D, PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51,
    ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55, NumpadSubtract: 0x56,
    NumpadAdd: 0x57, NumpadEnter: 0x58, NumpadDecimal: 0x63, IntlBackslash: 0x64,
    ControlLeft: 0xE0, ShiftLeft: 0xE1, AltLeft: 0xE2, MetaLeft: 0xE3, ControlRight: 0xE4,
    ShiftRight: 0xE5, AltRight: 0xE6, MetaRight: 0xE7,
  });
  const MOD = { SHIFT: 0x0001, CTRL: 0x0040, ALT: 0x0100, NUM: 0x1000, CAPS: 0x2000 };
  const EVENT = { KEY_DOWN: 1, KEY_UP: 2, POINTER: 3, RESIZE: 4, BLUR: 5 };
  // Pointer positions go to the host in sixteenths of a CSS pixel.
  const SUB = 16;

  const queue = [];
  let wake = null;
  let ended = false;

  function push(event) {
    if (ended) return;
    queue.push(event);
    if (wake) wake();
  }

  function modifiers(e) {
    let m = 0;
    if (e.shiftKey) m |= MOD.SHIFT;
    if (e.ctrlKey) m |= MOD.CTRL;
    if (e.altKey) m |= MOD.ALT;
    if (e.getModifierState && e.getModifierState('NumLock')) m |= MOD.NUM;
    if (e.getModifierState && e.getModifierState('CapsLock')) m |= MOD.CAPS;
    return m;
  }

  function utf8(bytes) { return new TextDecoder('utf-8').decode(bytes); }

  const page = {
    capture: false,
    frames: 0,
    lastFrameAt: 0,
    firstFrameAt: 0,
    state: 'loading',
    status: null,
    error: null,
    // Resolves at the next queued event, or after `ms` (0: at once, once the
    // browser has run what it has queued; negative: no time limit).
    wait(ms) {
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          timer = null;
          wake = null;
          resolve();
        };
        if (ms === 0) {
          const channel = new MessageChannel();
          channel.port1.onmessage = done;
          channel.port2.postMessage(0);
          return;
        }
        if (queue.length) { done(); return; }
        wake = done;
        if (ms > 0) timer = setTimeout(done, ms);
      });
    },
    nextEvent() { return queue.shift(); },
    show(pixels, w, h, cssW, cssH) {
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      if (w > 0 && h > 0) context.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
      canvas.style.width = cssW + 'px';
      canvas.style.height = cssH + 'px';
      page.frames++;
      page.lastFrameAt = performance.now();
      if (!page.firstFrameAt) page.firstFrameAt = page.lastFrameAt;
      if (page.state === 'loading') setState('running', 'Running.');
    },
    room() {
      const ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, document.documentElement.clientWidth - 16);
      const h = Math.max(1, window.innerHeight - below.offsetHeight - 24);
      return [Math.floor(w * ratio), Math.floor(h * ratio), ratio];
    },
    pointerHidden(hidden) { canvas.style.cursor = hidden ? 'none' : ''; },
    consoleText(text) { output.textContent += text; },
  };
  window.vyxPage = page;
  // The host reaches the page through the module.
  const pageForModule = page;

  function setState(state, text) {
    page.state = state;
    document.body.dataset.state = state;
    statusLine.textContent = text;
  }

  // ------------------------------------------------------------ keys

  window.addEventListener('keydown', (e) => {
    const key = KEY_POSITIONS[e.code];
    if (key === undefined || ended) return;
    // The program has every key the browser lets a page have (Tab, F1-F12,
    // Backspace, Ctrl and Alt chords).
    e.preventDefault();
    push([EVENT.KEY_DOWN, key, modifiers(e), e.repeat ? 1 : 0, 0, 0, 0, 0]);
  }, true);
  window.addEventListener('keyup', (e) => {
    const key = KEY_POSITIONS[e.code];
    if (key === undefined || ended) return;
    e.preventDefault();
    push([EVENT.KEY_UP, key, modifiers(e), 0, 0, 0, 0, 0]);
  }, true);
  window.addEventListener('blur', () => push([EVENT.BLUR, 0, 0, 0, 0, 0, 0, 0]));

  // ------------------------------------------------------------ pointer

  function pointer(e, button, down) {
    const r = canvas.getBoundingClientRect();
    const x = e.clientX - r.left, y = e.clientY - r.top;
    const over = x >= 0 && y >= 0 && x < r.width && y < r.height;
    push([EVENT.POINTER, button, down ? 1 : 0, Math.floor(x * SUB), Math.floor(y * SUB),
          Math.round(r.width * SUB), Math.round(r.height * SUB), over ? 1 : 0]);
    return over;
  }
  // DOM buttons: 0 left, 1 middle, 2 right; the PC's: 0 left, 1 right, 2 middle.
  const PC_BUTTON = [0, 2, 1];
  window.addEventListener('pointermove', (e) => pointer(e, -1, false));
  window.addEventListener('pointerdown', (e) => {
    if (e.button > 2) return;
    if (pointer(e, PC_BUTTON[e.button], true)) e.preventDefault();
  });
  window.addEventListener('pointerup', (e) => {
    if (e.button > 2) return;
    pointer(e, PC_BUTTON[e.button], false);
  });
  document.documentElement.addEventListener('pointerleave', (e) => pointer(e, -1, false));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('resize', () => push([EVENT.RESIZE, 0, 0, 0, 0, 0, 0, 0]));

  // ------------------------------------------------------------ the program

  function end(state, text) {
    if (ended) return;
    ended = true;
    queue.length = 0;
    canvas.style.cursor = '';
    setState(state, text);
  }

  const settings = new URLSearchParams(window.location.search);
  const SETTINGS = { adapter: 'VYX_ADAPTER', mouse: 'VYX_MOUSE', aspect: 'VYX_WINDOW_ASPECT', scale: 'VYX_WINDOW_SCALE' };
  let outBytes = [];
  window.Module = {
    vyxPage: pageForModule,
    // The page runs main itself, so that its end, however many waits it
    // went through, is the program's exit: the exit routines run (the PC
    // gives back its screen) and the status is shown.
    noInitialRun: true,
    onRuntimeInitialized() {
      let running;
      try {
        running = Module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
      } catch (e) {
        failed(e);
        return;
      }
      Promise.resolve(running).then((status) => {
        if (ended) return;
        try {
          Module._exit(status);
        } catch (e) {
          failed(e);
        }
      }, failed);
    },
    preRun: [() => {
      for (const [name, variable] of Object.entries(SETTINGS)) {
        const value = settings.get(name);
        if (value !== null) Module.ENV[variable] = value;
      }
    }],
    // File descriptor 1, a byte at a time: the PC's standard output while
    // the program runs, the page's output below the picture after.
    stdout(byte) {
      if (byte === null) return;
      if (page.capture) { Module._vyx_web_stdout_byte(byte); return; }
      outBytes.push(byte);
      if (byte === 10) { output.textContent += utf8(new Uint8Array(outBytes)); outBytes = []; }
    },
    printErr(text) { console.warn(text); },
    onExit(status) { exited(status); },
    onAbort(what) {
      page.error = String(what);
      end('failed', 'The program stopped with an error: ' + page.error);
    },
  };
  // The program's exit from inside a wait (Ctrl-C, exit() after a key)
  // reaches the page as the runtime's ExitStatus thrown out of the resumed
  // program: its end, not an error.
  function exited(status) {
    if (outBytes.length) { output.textContent += utf8(new Uint8Array(outBytes)); outBytes = []; }
    page.status = status;
    end('ended', 'The program ended with status ' + status + '.');
  }
  function failed(what) {
    if (what && what.name === 'ExitStatus') { exited(what.status); return; }
    if (ended) return;
    page.error = String((what && what.message) || what);
    end('failed', 'The program stopped with an error: ' + page.error);
  }
  window.addEventListener('error', (e) => failed(e.error || e.message));
  window.addEventListener('unhandledrejection', (e) => failed(e.reason));
  setState('loading', 'Loading\u2026');
})();
