// What the browser tests and benchmarks share: headless Chromium from the
// Debian package driven over the DevTools protocol (puppeteer-core, no
// browser of its own), a fresh profile per browser, pages served from
// 127.0.0.1, and readers for the canvas and for the native renderer's PNGs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);

export const CHROMIUM = process.env.VYX_CHROMIUM || '/usr/bin/chromium';

// puppeteer-core from the folder the test's setup installed it into.
export function puppeteer() {
  const modules = process.env.VYX_NODE_MODULES;
  const from = modules ? path.join(modules, 'puppeteer-core') : 'puppeteer-core';
  return require(from);
}

export async function launch({ width = 1000, height = 700, scale = 1 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vyx-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer().launch({ executablePath: CHROMIUM, headless: true, args,
                                             defaultViewport: { width, height, deviceScaleFactor: scale } });
  const close = async () => {
    try { await browser.close(); } finally { fs.rmSync(profile, { recursive: true, force: true }); }
  };
  return { browser, close };
}

// A browser and a server for one folder, ended together.
export async function session(folder, options) {
  const { server, url } = await serve(folder);
  let launched;
  try {
    launched = await launch(options);
  } catch (e) {
    server.close();
    throw e;
  }
  const problems = [];
  return {
    url,
    browser: launched.browser,
    problems,
    async open(query = '') {
      const page = await launched.browser.newPage();
      page.on('pageerror', (e) => problems.push(e.message));
      await page.goto(url + 'index.html' + query, { waitUntil: 'load' });
      return page;
    },
    async close() {
      try { await launched.close(); } finally { server.close(); }
    },
  };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The canvas as the page drew it: its own pixels, RGB.
export async function canvasImage(page) {
  const { w, h, data } = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { w: c.width, h: c.height, data: btoa(s) };
  });
  const rgba = Buffer.from(data, 'base64');
  const rgb = Buffer.alloc(w * h * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
  }
  return { width: w, height: h, rgb };
}

// A PNG as RGB: 8-bit RGB or RGBA, or a palette of 1 to 8 bits a pixel
// (what the renderer writes), not interlaced.
export function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, type = 0, depth = 8, palette = null;
  const idat = [];
  while (at < bytes.length) {
    const len = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9];
      if (body[12] !== 0) throw new Error(`${file}: interlaced`);
    } else if (kind === 'PLTE') palette = body;
    else if (kind === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const channels = { 2: 3, 6: 4, 3: 1 }[type];
  if (!channels || (type !== 3 && depth !== 8) || (type === 3 && !palette))
    throw new Error(`${file}: colour type ${type}, depth ${depth} is not read here`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = Math.ceil(width * channels * depth / 8);
  const bpp = Math.max(1, channels * depth / 8);
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 0xFF;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 3;
      if (type === 3) {
        const bit = x * depth;
        const index = (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(out, o, index * 3, index * 3 + 3);
      } else {
        line.copy(out, o, x * channels, x * channels + 3);
      }
    }
    prev = line;
  }
  return { width, height, rgb: out };
}

// How two images differ: null when they are the same, else a sentence.
export function difference(got, want) {
  if (got.width !== want.width || got.height !== want.height)
    return `the canvas is ${got.width}x${got.height}, the native picture ${want.width}x${want.height}`;
  let count = 0, first = -1;
  for (let i = 0; i < got.rgb.length; i += 3) {
    if (got.rgb[i] !== want.rgb[i] || got.rgb[i + 1] !== want.rgb[i + 1] || got.rgb[i + 2] !== want.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      count++;
    }
  }
  if (!count) return null;
  return `${count} pixels differ, the first at (${first % got.width}, ${Math.floor(first / got.width)})`;
}

// Waits until the canvas shows `want` (a native picture); the last
// difference when it never does within `ms`.
export async function waitForPicture(page, want, ms = 15000) {
  const end = Date.now() + ms;
  let why = 'never looked';
  while (Date.now() < end) {
    why = difference(await canvasImage(page), want);
    if (why === null) return null;
    await sleep(50);
  }
  return why;
}

export async function pageState(page) {
  return page.evaluate(() => ({
    state: window.vyxPage.state, status: window.vyxPage.status, error: window.vyxPage.error,
    statusLine: document.getElementById('status').textContent,
    output: document.getElementById('output').textContent, frames: window.vyxPage.frames,
  }));
}

export async function waitForState(page, states, ms = 15000) {
  const end = Date.now() + ms;
  let s;
  while (Date.now() < end) {
    s = await pageState(page);
    if (states.includes(s.state)) return s;
    await sleep(50);
  }
  return s;
}
