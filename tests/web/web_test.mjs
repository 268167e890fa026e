// The web pages in a real browser: headless Chromium, pages served from
// 127.0.0.1. The canvas is compared pixel for pixel with the native
// renderer's picture of the same screen, taken by vyx-shot from a headless
// run of the native program fed the same keys.
//
//   node web_test.mjs CASE --pages DIR --native DIR --out DIR
//     --pages   the web build's pages (<build-web>/web)
//     --native  the native build (its tools/vyx-shot, demo/ and examples/)
//     --out     where the case leaves its pictures (the page's screenshots)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { canvasImage, difference, pageState, readPng, session, sleep, waitForPicture, waitForState } from './browser.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const caseName = args[0];
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) throw new Error(`${name} is needed`);
  return args[i + 1];
};
// A setup that could not build the pages says why, and every case skips.
const skipped = process.env.VYX_WEB_WORK && path.join(process.env.VYX_WEB_WORK, 'skipped');
if (skipped && fs.existsSync(skipped)) {
  console.log(fs.readFileSync(skipped, 'utf8').trim());
  process.exit(77);
}
const PAGES = option('--pages');
const NATIVE = option('--native');
const OUT = option('--out');
fs.mkdirSync(OUT, { recursive: true });

// The native pictures of a key file, taken in the program's own folder (the
// demo reads its quick-reference file there), under an address-space limit
// of 4 GiB: the demo's and the modes program's by web_native_pictures (the
// console their standard input, as in the page), an example's by vyx-shot.
function nativePictures(keys, program, adapter = 'vga') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vyx-native-'));
  const folder = path.join(NATIVE, program === 'modes' ? 'demo' : path.dirname(program));
  const own = { 'demo/vyx_demo': 'demo', modes: 'modes' }[program];
  const tool = own
    ? [path.join(NATIVE, 'tests', 'web', 'web_native_pictures'), '-a', adapter, '-p', own, path.join(HERE, keys), dir]
    : [path.join(NATIVE, 'tools', 'vyx-shot'), '-o', dir, path.join(HERE, keys), './' + path.basename(program)];
  const run = spawnSync('prlimit', ['--as=4294967296', '--', ...tool],
                        { cwd: folder, encoding: 'utf8', timeout: 60000 });
  // The program is ended when the key file is used up and it waits on (status 1).
  assert.ok(run.status === 0 || run.status === 1, `vyx-shot ${keys}: ${run.error || run.stderr}`);
  const pictures = {};
  for (const f of fs.readdirSync(dir)) pictures[path.basename(f, '.png')] = readPng(path.join(dir, f));
  fs.rmSync(dir, { recursive: true, force: true });
  const names = fs.readFileSync(path.join(HERE, keys), 'utf8').split('\n')
    .filter((l) => l.startsWith('shot ')).map((l) => l.slice(5).trim());
  for (const name of names) assert.ok(pictures[name], `vyx-shot ${keys} took no picture ${name}: ${run.stderr}`);
  return pictures;
}

async function expectPicture(page, want, what) {
  const why = await waitForPicture(page, want);
  assert.equal(why, null, `${what}: the canvas is not the native picture (${why})`);
}

// The centre of a text cell (1-based) in the page's coordinates.
async function cellCentre(page, row, col) {
  return page.evaluate((row, col) => {
    const c = document.getElementById('screen').getBoundingClientRect();
    return { x: c.left + (col - 0.5) * c.width / 80, y: c.top + (row - 0.5) * c.height / 25 };
  }, row, col);
}

async function press(page, ...keys) {
  for (const k of keys) await page.keyboard.press(k);
}

const CASES = {
  // The demo from its introduction to its end by keys; every screen on the
  // way is the native renderer's picture; the page ends with the program's
  // last words and status 0.
  async demo_walk() {
    const want = nativePictures('walk.keys', 'demo/vyx_demo');
    const s = await session(path.join(PAGES, 'vyx_demo'));
    try {
      const page = await s.open();
      await expectPicture(page, want.intro, 'the introduction');
      const state = await pageState(page);
      assert.equal(state.state, 'running');
      assert.match(await page.evaluate(() => document.querySelector('footer').textContent), /CC BY-SA 4\.0/);
      await press(page, 'Space');
      await expectPicture(page, want.page2, 'the second page');
      await press(page, 'Space');
      await expectPicture(page, want.bar, 'the bar');
      await press(page, 'f');
      await expectPicture(page, want.files, 'Files');
      await page.screenshot({ path: path.join(OUT, 'web-demo.png'), clip: { x: 0, y: 0, width: 1000, height: 480 } });
      await press(page, 'Escape');
      await expectPicture(page, want['bar-again'], 'Esc from Files');
      await press(page, 'h');
      await expectPicture(page, want.help, 'Help');
      await press(page, 'Escape', 'q');
      await expectPicture(page, want.closing, 'the closing page');
      await press(page, 'x');
      const end = await waitForState(page, ['ended', 'failed']);
      assert.equal(end.state, 'ended', `the page says: ${end.statusLine}`);
      assert.equal(end.status, 0);
      assert.match(end.statusLine, /status 0/);
      assert.equal(end.output, '---bye---\n\n');
      await page.screenshot({ path: path.join(OUT, 'web-demo-end.png') });
      assert.deepEqual(s.problems, []);
    } finally {
      await s.close();
    }
  },

  // A click on the bar chooses its item; another click ends the help page.
  // The page's pointer is hidden over the picture while the driver's
  // cursor shows, and comes back beside it.
  async demo_click() {
    const want = nativePictures('click.keys', 'demo/vyx_demo');
    const s = await session(path.join(PAGES, 'vyx_demo'));
    try {
      const page = await s.open();
      await expectPicture(page, want.intro, 'the introduction');
      await press(page, 'Space');
      await expectPicture(page, want.page2, 'the second page');
      await press(page, 'Space');
      await expectPicture(page, want.bar, 'the bar');
      const help = await cellCentre(page, 2, 57);
      await page.mouse.move(help.x, help.y);
      await sleep(200);
      assert.equal(await page.evaluate(() => document.getElementById('screen').style.cursor), 'none');
      await page.mouse.move(5, 690);
      await sleep(200);
      assert.equal(await page.evaluate(() => document.getElementById('screen').style.cursor), '');
      await page.mouse.click(help.x, help.y);
      await expectPicture(page, want.help, 'Help chosen by a click');
      const inside = await cellCentre(page, 12, 40);
      await page.mouse.click(inside.x, inside.y);
      await expectPicture(page, want['bar-after'], 'the bar after a click ends Help');
      assert.deepEqual(s.problems, []);
    } finally {
      await s.close();
    }
  },

  // A C program: its printf, puts, putchar and fputs on its own screen in
  // order with direct writes and in the top window (it checks that
  // itself), then its verdict below the picture and status 0.
  async c_program() {
    const s = await session(path.join(PAGES, 'vyx_web_stdout_page'));
    try {
      const page = await s.open();
      await waitForState(page, ['running']);
      // Its own screen says whether everything was in place before it waits.
      await page.waitForFunction(() => window.vyxPage.frames > 0);
      await sleep(300);
      await press(page, 'Enter');
      const end = await waitForState(page, ['ended', 'failed']);
      assert.equal(end.output, 'c program: ok\n', end.output);
      assert.equal(end.state, 'ended');
      assert.equal(end.status, 0);
    } finally {
      await s.close();
    }
  },

  // An example program, built for the web by the same function as the demo.
  async example() {
    const want = nativePictures('example.keys', 'examples/vyx_example');
    const s = await session(path.join(PAGES, 'vyx_example'));
    try {
      const page = await s.open();
      await expectPicture(page, want.start, 'the example at its start');
      await press(page, 'Tab');
      await expectPicture(page, want.after, 'the example after Tab');
      assert.deepEqual(s.problems, []);
    } finally {
      await s.close();
    }
  },

  // 40 columns and 50 rows as the card draws them, blink and cursor in
  // their phases: the canvas comes to the native picture (both on) and
  // leaves it again as they blink.
  async modes() {
    const want = nativePictures('modes.keys', 'modes');
    const s = await session(path.join(PAGES, 'vyx_web_modes'));
    try {
      const page = await s.open();
      for (const [name, next] of [['forty', 'Space'], ['fifty', 'Space']]) {
        await expectPicture(page, want[name], name);
        let blinked = false;
        for (let i = 0; i < 40 && !blinked; i++) {
          await sleep(50);
          blinked = difference(await canvasImage(page), want[name]) !== null;
        }
        assert.ok(blinked, `${name}: the picture never blinked`);
        await press(page, next);
      }
      const end = await waitForState(page, ['ended', 'failed']);
      assert.equal(end.status, 0, end.statusLine);
    } finally {
      await s.close();
    }
  },

  // A fault inside the program: the page says so, with the message.
  async fault() {
    const s = await session(path.join(PAGES, 'vyx_web_fault'));
    try {
      const page = await s.open();
      await page.waitForFunction(() => window.vyxPage.frames > 0);
      await press(page, 'Enter');
      const end = await waitForState(page, ['ended', 'failed']);
      assert.equal(end.state, 'failed');
      assert.match(end.statusLine, /stopped with an error: .*unreachable/i);
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'failed');
    } finally {
      await s.close();
    }
  },

  // Ctrl-C ends the program as it does in the other hosts: status 130,
  // after the exit routines gave the screen back.
  async break_key() {
    const s = await session(path.join(PAGES, 'vyx_web_fault'));
    try {
      const page = await s.open();
      await page.waitForFunction(() => window.vyxPage.frames > 0);
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Control');
      const end = await waitForState(page, ['ended', 'failed']);
      assert.equal(end.state, 'ended', end.statusLine);
      assert.equal(end.status, 130);
    } finally {
      await s.close();
    }
  },

  // Unusual input: keys typed faster than the program takes them (beyond
  // the BIOS's 15 places) all arrive in order; the page frozen and woken
  // again, resized and zoomed, a half-typed Alt-number lost with the focus,
  // and a reload mid-session, which starts the program afresh.
  async unusual() {
    const want = nativePictures('walk.keys', 'demo/vyx_demo');
    const flood = nativePictures('flood.keys', 'demo/vyx_demo');
    const click = nativePictures('click.keys', 'demo/vyx_demo');
    const s = await session(path.join(PAGES, 'vyx_demo'));
    try {
      let page = await s.open();
      await expectPicture(page, want.intro, 'the introduction');

      // Alt held, keypad 6 5 (the number of 'A', which would end the page),
      // then the page loses the keyboard before Alt comes up: nothing typed.
      await page.keyboard.down('Alt');
      await page.keyboard.press('Numpad6');
      await page.keyboard.press('Numpad5');
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await page.keyboard.up('Alt');
      await sleep(400);
      assert.equal(difference(await canvasImage(page), want.intro), null, 'a key came from a lost Alt-number');

      // At the bar, twenty Right keys at once, twice: the page queues them
      // before the program can take any, the BIOS holds 15, the host the
      // rest, and every one arrives in order.
      await press(page, 'Space');
      await expectPicture(page, want.page2, 'the second page');
      await press(page, 'Space');
      await expectPicture(page, flood.bar, 'the bar');
      const twenty = () => page.evaluate(() => {
        for (let i = 0; i < 20; i++) {
          window.dispatchEvent(new KeyboardEvent('keydown', { code: 'ArrowRight', key: 'ArrowRight' }));
          window.dispatchEvent(new KeyboardEvent('keyup', { code: 'ArrowRight', key: 'ArrowRight' }));
        }
      });
      await twenty();
      await expectPicture(page, flood.right20, 'the bar after twenty keys at once');
      await twenty();
      await expectPicture(page, flood.right40, 'the bar after twenty more');
      await press(page, 'Escape');
      await expectPicture(page, flood.esc, 'Esc after the floods');
      await press(page, 'h');
      await expectPicture(page, flood.help, 'Help');

      // A reload mid-session starts the program afresh; then the page is
      // resized and zoomed: the picture takes a whole number of the
      // screen's pixels per dot, and a click still finds its cell.
      await page.reload({ waitUntil: 'load' });
      await expectPicture(page, want.intro, 'the introduction after a reload');
      await page.setViewport({ width: 1700, height: 1000, deviceScaleFactor: 1.5 });
      const size = () => page.evaluate(() => ({
        width: parseFloat(document.getElementById('screen').style.width) * window.devicePixelRatio,
        ratio: window.devicePixelRatio,
      }));
      let shown = await size();
      for (let i = 0; i < 50 && shown.width <= 720 * 1.5; i++) {
        await sleep(100);
        shown = await size();
      }
      assert.equal(shown.ratio, 1.5);
      assert.ok(shown.width > 720 * 1.5, `the picture is ${shown.width} device pixels wide after the zoom`);
      assert.ok(Math.abs(shown.width / 720 - Math.round(shown.width / 720)) < 1e-6,
                `${shown.width} device pixels is not a whole number of dots`);
      await press(page, 'Space');
      await expectPicture(page, want.page2, 'the second page after a reload and a zoom');
      await press(page, 'Space');
      await expectPicture(page, want.bar, 'the bar after a reload and a zoom');
      const help = await cellCentre(page, 2, 57);
      await page.mouse.click(help.x, help.y);
      await expectPicture(page, click.help, 'Help clicked after a zoom');

      // Frozen (timers and tasks stopped, as a hidden tab may be) and woken:
      // the program goes on, and a click after it still ends Help.
      const cdp = await page.createCDPSession();
      await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
      await sleep(1500);
      await cdp.send('Page.setWebLifecycleState', { state: 'active' });
      const inside = await cellCentre(page, 12, 40);
      await page.mouse.click(inside.x, inside.y);
      await expectPicture(page, click['bar-after'], 'the bar after the page was frozen and woken');

      assert.deepEqual(s.problems, []);
    } finally {
      await s.close();
    }
  },
};

// The page's settings from its address: another card (its own font and
// picture size), square pixels or the monitor's 4:3 (the default: whole
// factors across and down, each row of dots as tall as every other), and a
// value that is refused is said and replaced by the default.
CASES.settings = async function () {
  const cga = nativePictures('walk.keys', 'demo/vyx_demo', 'cga');
  const vga = nativePictures('walk.keys', 'demo/vyx_demo');
  const s = await session(path.join(PAGES, 'vyx_demo'));
  try {
    const shape = (page) => page.evaluate(() => {
      const c = document.getElementById('screen');
      return { x: parseFloat(c.style.width) / c.width, y: parseFloat(c.style.height) / c.height };
    });
    // The CGA's 640 x 200 dots: on a 4:3 monitor each row two pixels tall.
    const page = await s.open('?adapter=cga');
    await expectPicture(page, cga.intro, 'the introduction on a CGA');
    assert.deepEqual(await shape(page), { x: 1, y: 2 });
    await press(page, 'Space');
    await expectPicture(page, cga.page2, 'the second page on a CGA');
    const square = await s.browser.newPage();
    await square.goto(s.url + 'index.html?adapter=cga&aspect=square', { waitUntil: 'load' });
    await expectPicture(square, cga.intro, 'the introduction on a CGA, square');
    const sq = await shape(square);
    assert.equal(sq.x, sq.y, `square pixels are ${sq.x} x ${sq.y}`);

    const warnings = [];
    const other = await s.browser.newPage();
    other.on('console', (m) => warnings.push(m.text()));
    await other.goto(s.url + 'index.html?adapter=hercules%1B%5B2J&scale=0', { waitUntil: 'load' });
    await expectPicture(other, vga.intro, 'the introduction with a refused adapter');
    assert.ok(warnings.some((w) => /VYX_ADAPTER=hercules\\x1B\[2J is not/.test(w)), warnings.join('\n'));
    assert.ok(warnings.some((w) => /VYX_WINDOW_SCALE=0 is not/.test(w)), warnings.join('\n'));
    assert.deepEqual(s.problems, []);
  } finally {
    await s.close();
  }
};

if (!CASES[caseName]) {
  console.error(`no case ${caseName}; the cases: ${Object.keys(CASES).join(', ')}`);
  process.exit(2);
}
try {
  await CASES[caseName]();
  console.log(`web ${caseName}: passed`);
} catch (e) {
  console.error(`web ${caseName}: FAILED\n${e.stack || e}`);
  process.exit(1);
}
