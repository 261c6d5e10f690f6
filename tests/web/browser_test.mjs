// SPDX-License-Identifier: MIT
// The browser pages in headless Chromium. The showcase loads, draws, fits the window in the
// phone's shape, and a mouse click, a touch and the Enter key each press its button; screenshots,
// the page's transfer size and the time from navigation to the first frame are recorded. The
// seams page checks HTTP through fetch against this server and a persistent folder that
// survives a reload.
//
//   node browser_test.mjs --modules DIR --pages DIR [--shots DIR]
//
// DIR of --modules holds puppeteer-core (scripts/setup-web --modules). Chromium is the one on
// PATH, or BRAINORY_CHROMIUM.
import { createRequire } from 'node:module';
import { mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { servePages } from './page_server.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  if (i >= 0 && i + 1 < process.argv.length) return process.argv[i + 1];
  if (fallback !== undefined) return fallback;
  console.error(`browser_test: --${name} is missing`);
  process.exit(2);
}

const modules = option('modules');
const pages = option('pages');
const shots = option('shots', join(pages, '..', 'screenshots'));

function findChromium() {
  if (process.env.BRAINORY_CHROMIUM) return process.env.BRAINORY_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  return null;
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function transferSizes(name) {
  const rows = [];
  for (const ext of ['html', 'js', 'wasm', 'data', 'data.js']) {
    const file = join(pages, `${name}.${ext}`);
    if (!existsSync(file)) continue;
    const bytes = await readFile(file);
    rows.push({ file: `${name}.${ext}`, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

// What the seams page asks of the server besides its files.
async function testRoutes(req, res) {
  const url = new URL(req.url, 'http://page');
  if (url.pathname === '/echo' && req.method === 'POST') {
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const body = Buffer.concat(chunks).toString('utf8');
    res.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end(`${req.headers['content-type']}|${req.headers['x-check']}|${body}`);
    return true;
  }
  if (url.pathname === '/slow') {
    setTimeout(() => res.writeHead(200).end('late'), 2000);
    return true;
  }
  const bytes = url.pathname.match(/^\/bytes\/(\d+)$/);
  if (bytes) {
    const n = Math.min(Number(bytes[1]), 1 << 24);
    res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
    res.end(Buffer.alloc(n, 'a'));
    return true;
  }
  return false;
}

// A page with its console lines collected, and a wait for a line like a pattern.
async function openPage(browser) {
  const page = await browser.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    for (const w of waiters) if (w.re.test(text)) w.resolve(text.match(w.re));
  });
  page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
  // Only lines from `from` on count: a reloaded page says the same things again.
  const waitForLine = (re, ms = 20000, from = 0) => {
    const seen = lines.slice(from).find((l) => re.test(l));
    if (seen) return Promise.resolve(seen.match(re));
    return new Promise((resolve, reject) => {
      waiters.push({ re, resolve });
      setTimeout(() => reject(new Error(`no console line like ${re} within ${ms} ms`)), ms);
    });
  };
  return { page, lines, waitForLine };
}

async function seams(browser, site) {
  const { page, lines, waitForLine } = await openPage(browser);
  await page.goto(`${site.url}seams.html`, { waitUntil: 'load' });
  const [, passed, failedCount] = await waitForLine(/^seams: (\d+) passed, (\d+) failed$/);
  for (const l of lines.filter((l) => /^(ok|FAILED): /.test(l))) console.log(`  seams ${l}`);
  check(Number(failedCount) === 0 && Number(passed) > 0, `the seams page's checks (${passed} passed, ${failedCount} failed)`);
  check(lines.includes('storage: loads 1'), 'a first load finds an empty persistent folder');
  await page.waitForFunction(() => window.Module && Module.persistentSyncs > 0, { timeout: 10000 }).catch(() => null);
  const from = lines.length;
  await page.reload({ waitUntil: 'load' });
  const again = await waitForLine(/^storage: loads (\d+)$/, 20000, from).catch(() => null);
  check(again && again[1] === '2', `the persistent folder survives a reload (${again ? again[0] : 'no count'})`);
  await page.close();
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.error('browser_test: no chromium on PATH (scripts/setup-web installs it) and no BRAINORY_CHROMIUM');
    return 1;
  }
  const require = createRequire(join(modules, 'package.json'));
  const puppeteer = require('puppeteer-core');
  await mkdir(shots, { recursive: true });

  const site = await servePages(pages, { route: testRoutes });
  const profile = await mkdtemp(join(tmpdir(), 'brainory-chromium-'));
  // SwiftShader's WebGL, which Chromium no longer falls back to by itself without a GPU: the game's
  // renderer is WebGL in a real browser.
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium starts as root only without its sandbox; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  try {
    if (await showcase(browser, site)) await seams(browser, site);
  } finally {
    await browser.close();
    await site.close();
    await rm(profile, { recursive: true, force: true });
  }
  return failures.length ? 1 : 0;
}

// False when the page did not start at all.
async function showcase(browser, site) {
  const { page, lines, waitForLine } = await openPage(browser);
  await page.setViewport({ width: 720, height: 1000, hasTouch: true });
  await page.goto(`${site.url}showcase.html`, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.firstFrame || document.body.dataset.failed, { timeout: 60000 });
  const failed = await page.evaluate(() => document.body.dataset.failed);
  if (!check(!failed, `the page started${failed ? `: ${failed}` : ''}`)) return false;
  const firstFrame = Number(await page.evaluate(() => document.body.dataset.firstFrame));
  console.log(`measured: navigation to the first frame ${firstFrame} ms`);

  const canvasBox = async () =>
    page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height, pixels: c.width, dpr: devicePixelRatio };
    });
  const fits = (box, w, h) =>
    Math.abs(box.width / box.height - 9 / 16) < 0.01 && box.width <= w + 0.5 && box.height <= h + 0.5 &&
    (Math.abs(box.width - w) <= 1 || Math.abs(box.height - h) <= 2) &&
    Math.abs(box.pixels - Math.round(box.width * box.dpr)) <= 1;
  let box = await canvasBox();
  check(fits(box, 720, 1000), `the canvas fills the page in the phone's shape (${box.width} x ${box.height})`);
  const webgl = await page.evaluate(() => !!document.getElementById('canvas').getContext('webgl'));
  console.log(`renderer: ${webgl ? 'WebGL' : 'software, to a 2D canvas'}`);

  // The button's centre is 560 units below the middle of the 1080 x 1920 canvas.
  const buttonOn = (b) => ({ x: b.x + b.width / 2, y: b.y + b.height * (1520 / 1920) });
  const [, bx, by] = await waitForLine(/^button at (\d+) (\d+)$/);
  const at = { x: box.x + Number(bx), y: box.y + Number(by) };
  const expected = buttonOn(box);
  check(Math.abs(at.x - expected.x) <= 2 && Math.abs(at.y - expected.y) <= 2,
        `the program's button is where the canvas puts it (${bx}, ${by})`);
  // The status line sits under the button: 200 and 100 units of the 1920 tall canvas.
  const unit = box.height / 1920;
  const statusClip = { x: box.x + box.width * 0.2, y: at.y + 150 * unit, width: box.width * 0.6, height: 100 * unit };
  await page.screenshot({ path: join(shots, 'showcase-first.png') });
  const before = await page.screenshot({ clip: statusClip });

  await page.mouse.click(at.x, at.y);
  check(!!(await waitForLine(/^text: Нажато раз: 1$/).catch(() => null)), 'a mouse click presses the button');
  await page.touchscreen.tap(at.x, at.y);
  check(!!(await waitForLine(/^text: Нажато раз: 2$/).catch(() => null)), 'a touch presses the button');
  await page.keyboard.press('Enter');
  check(!!(await waitForLine(/^text: Нажато раз: 3$/).catch(() => null)), 'the Enter key presses the button');
  // A touch is one press, not a touch and a mouse click made from it.
  await new Promise((r) => setTimeout(r, 300));
  check(!lines.some((l) => /^text: Нажато раз: 4$/.test(l)), 'each input pressed it once');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const after = await page.screenshot({ clip: statusClip });
  check(!before.equals(after), 'the new status is drawn');
  await page.screenshot({ path: join(shots, 'showcase-pressed.png') });

  // A narrower window on a denser screen: the canvas follows it, with twice the pixels, and a
  // click still lands on the button.
  await page.setViewport({ width: 400, height: 900, deviceScaleFactor: 2, hasTouch: true });
  await page.waitForFunction(() => Math.abs(document.getElementById('canvas').getBoundingClientRect().width - 400) < 1,
                             { timeout: 5000 }).catch(() => null);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  box = await canvasBox();
  check(fits(box, 400, 900) && box.dpr === 2, `a resized page refits the canvas (${box.width} x ${box.height}, ${box.pixels} pixels wide)`);
  const narrow = buttonOn(box);
  await page.mouse.click(narrow.x, narrow.y);
  check(!!(await waitForLine(/^text: Нажато раз: 4$/).catch(() => null)), 'a click on the refitted canvas presses the button');
  await page.screenshot({ path: join(shots, 'showcase-narrow.png') });
  const problems = lines.filter((l) => /abort|page error|exception/i.test(l));
  check(problems.length === 0, `no errors in the page's console${problems.length ? `: ${problems.join(' | ')}` : ''}`);

  const sizes = await transferSizes('showcase');
  const total = sizes.reduce((a, r) => ({ raw: a.raw + r.raw, gzip: a.gzip + r.gzip }), { raw: 0, gzip: 0 });
  for (const r of sizes) console.log(`measured: ${r.file} ${kb(r.raw)}, gzip ${kb(r.gzip)}`);
  console.log(`measured: the page in all ${kb(total.raw)}, gzip ${kb(total.gzip)}`);
  await writeFile(join(shots, 'showcase-measures.json'), JSON.stringify({ firstFrameMs: firstFrame, webgl, sizes, total }, null, 2));
  console.log(`screenshots in ${shots}`);
  await page.close();
  return true;
}

main().then(
  (code) => process.exit(code),
  (e) => {
    console.error(`browser_test: ${e.stack || e}`);
    process.exit(1);
  });
