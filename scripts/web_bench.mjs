// Measures the demo's page in headless Chromium (a benchmark, not a test):
// page load to first frame and to the introduction's last frame, key to
// frame at the bar, the page's CPU while the demo waits at its bar, and the
// size of the page's files as served (raw and gzip).
//
//   node scripts/web_bench.mjs PAGE-FOLDER [KEYS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { session, sleep } from '../tests/web/browser.mjs';

const folder = process.argv[2];
const rounds = Number(process.argv[3] || 40);
if (!folder) {
  console.error('usage: node scripts/web_bench.mjs PAGE-FOLDER [KEYS]');
  process.exit(2);
}

const ms = (x) => `${x.toFixed(1)} ms`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * 0.95))];

// ------------------------------------------------------------ size
let raw = 0, gz = 0;
console.log('files of the page:');
for (const f of fs.readdirSync(folder).sort()) {
  const bytes = fs.readFileSync(path.join(folder, f));
  const g = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += g;
  console.log(`  ${f.padEnd(20)} ${String(bytes.length).padStart(9)} bytes, gzip ${String(g).padStart(8)}`);
}
console.log(`  ${'all'.padEnd(20)} ${String(raw).padStart(9)} bytes, gzip ${String(gz).padStart(8)} (goal: at most 1 MB)`);

const s = await session(folder);
try {
  // ------------------------------------------------------------ load
  const loads = [];
  for (let i = 0; i < 5; i++) {
    const page = await s.open();
    await page.waitForFunction(() => window.vyxPage.frames > 0, { polling: 10 });
    // The introduction is up when no frame has come for half a second.
    let last = -1;
    for (;;) {
      const f = await page.evaluate(() => window.vyxPage.frames);
      if (f === last) break;
      last = f;
      await sleep(500);
    }
    loads.push(await page.evaluate(() => ({ first: window.vyxPage.firstFrameAt, intro: window.vyxPage.lastFrameAt })));
    await page.close();
  }
  console.log(`page load to first frame: median ${ms(median(loads.map((l) => l.first)))}` +
              ` (${loads.map((l) => l.first.toFixed(0)).join(', ')})`);
  console.log(`page load to the introduction drawn (its window exploded): median ${ms(median(loads.map((l) => l.intro)))}`);

  // ------------------------------------------------------------ key to frame
  const page = await s.open();
  await page.waitForFunction(() => window.vyxPage.frames > 0);
  await sleep(300);
  await page.keyboard.press('Space');
  await sleep(300);
  await page.keyboard.press('Space');
  await sleep(800);
  const latencies = [];
  for (let i = 0; i < rounds; i++) {
    const key = i % 2 ? 'ArrowLeft' : 'ArrowRight';
    const t = await page.evaluate((key) => new Promise((resolve) => {
      const before = window.vyxPage.frames;
      const start = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', { code: key, key }));
      window.dispatchEvent(new KeyboardEvent('keyup', { code: key, key }));
      const look = () => (window.vyxPage.frames > before ? resolve(window.vyxPage.lastFrameAt - start)
                                                         : setTimeout(look, 0));
      look();
    }), key);
    latencies.push(t);
    await sleep(30);
  }
  console.log(`key to frame at the bar (${rounds} keys): median ${ms(median(latencies))}, 95th ${ms(p95(latencies))}`);

  // ------------------------------------------------------------ idle CPU
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (n) => metrics.find((m) => m.name === n).value;
    return { task: get('TaskDuration'), script: get('ScriptDuration'), time: get('Timestamp') };
  };
  await sleep(1000);
  const a = await metric();
  const framesBefore = await page.evaluate(() => window.vyxPage.frames);
  await sleep(5000);
  const b = await metric();
  const framesAfter = await page.evaluate(() => window.vyxPage.frames);
  const span = b.time - a.time;
  console.log(`idle at the bar for ${span.toFixed(1)} s: main thread busy ${(100 * (b.task - a.task) / span).toFixed(2)} %` +
              ` (script ${(100 * (b.script - a.script) / span).toFixed(2)} %), ${framesAfter - framesBefore} frames drawn`);
} finally {
  await s.close();
}
