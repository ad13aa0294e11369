// The browser build's tests: Debian's Chromium, headless, as three phones (touch, device pixel
// ratios 1, 2.625 and 3), against the site as a static host serves it (web/serve.mjs).
//   node web/test/run.mjs [--only NAME] [--shots DIR]
// Every wait has a bound and says what it waited for; a run that stalls past its bound is killed
// with the reason. The last line is "N passed, N failed".
import { mkdtemp, rm, cp, readFile, writeFile, mkdir } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';
import { decodePng, pixelAt } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const SITE = process.env.OREFALL_SITE || join(root, 'build', 'web', 'site');
// The whole run; past it everything is stopped and the run fails.
const RUN_LIMIT_MS = Number(process.env.OREFALL_WEB_TEST_LIMIT_MS || 8 * 60 * 1000);
const STEP_MS = 30000;

const PHONES = [
  { name: '360x800 at 1x', width: 360, height: 800, dpr: 1 },
  { name: '412x915 at 2.625x', width: 412, height: 915, dpr: 2.625 },
  { name: '390x844 at 3x', width: 390, height: 844, dpr: 3 },
];
const PHONE_UA = 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';

const argv = process.argv.slice(2);
const only = argv.includes('--only') ? argv[argv.indexOf('--only') + 1] : null;
const shotsDir = argv.includes('--shots') ? argv[argv.indexOf('--shots') + 1] : null;

// ---- the browser ---------------------------------------------------------------------------

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (scripts/web setup installs Debian\'s; or set CHROMIUM)');
}

const browsers = new Set();
async function launch(userDataDir) {
  const args = [
    '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-features=Translate,MediaRouter', '--autoplay-policy=user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox; users of the project are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir,
    protocolTimeout: STEP_MS * 2,
  });
  browsers.add(browser);
  browser.on('disconnected', () => browsers.delete(browser));
  return browser;
}

async function killAll() {
  for (const b of browsers) {
    try { b.process()?.kill('SIGKILL'); } catch { /* gone */ }
  }
}

/** Waits for `fn` (a page function) to return something truthy, or fails saying `what`. */
async function waitFor(page, what, fn, arg, ms = STEP_MS) {
  try {
    return await (await page.waitForFunction(fn, { timeout: ms, polling: 100 }, arg)).jsonValue();
  } catch (e) {
    throw new Error(`${what}: not within ${ms / 1000} s (${e.message.split('\n')[0]})`);
  }
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// The pages of the running test, looked at when it fails.
let pages = [];

/** A page emulating a phone, with its console and errors collected. */
async function phonePage(browser, phone, { context } = {}) {
  const page = await (context || browser).newPage();
  pages.push(page);
  await page.emulate({
    viewport: { width: phone.width, height: phone.height, deviceScaleFactor: phone.dpr, isMobile: true, hasTouch: true },
    userAgent: PHONE_UA,
  });
  page.errors = [];
  page.lines = [];
  page.on('console', (m) => {
    const text = m.text();
    page.lines.push(`${m.type()}: ${text}`);
    // The browser's own notes on its software WebGL and on SDL's audio node are not the game's.
    if (m.type() === 'error') page.errors.push(text);
  });
  page.on('pageerror', (e) => page.errors.push(`uncaught: ${e.message}`));
  return page;
}

async function gameStarted(page) {
  await waitFor(page, 'the first game frame', () => performance.getEntriesByName('orefall-first-frame').length > 0);
}

/** The game's answer to a probe (GameApp::Probe), parsed. */
async function probe(page, query) {
  return page.evaluate((q) => JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], [q])), query);
}

/** Output pixels of the canvas to CSS pixels of the page. */
async function toCss(page, point) {
  return page.evaluate((p) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (p.x * r.width) / c.width, y: r.top + (p.y * r.height) / c.height };
  }, point);
}

/** Where a shown element is, in CSS pixels; fails when the game shows none of that name. */
async function find(page, name) {
  const p = await probe(page, 'where ' + name);
  if (!p) throw new Error(`the game shows no '${name}'`);
  return toCss(page, p);
}

async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
  await sleep(150);
}

/** A finger drag in small steps, as a player's. */
async function drag(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  await sleep(50);
  const steps = 14;
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await sleep(20);
  }
  await page.touchscreen.touchEnd();
  await sleep(200);
}

async function screenshot(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
}

/** What the screen shows once the mine is on it (the first frames may still be fading in). */
async function mineShown(page, ms = 5000) {
  const until = Date.now() + ms;
  let seen;
  do {
    seen = looks(await screenshot(page));
    if (seen.colours > 40 && seen.mineShare > 0.03) break;
    await sleep(250);
  } while (Date.now() < until);
  return seen;
}

// Palette colours of the mine's open rock and dirt (assets/sprites/palette.txt).
const MINE_COLOURS = new Set(['6e7180', '9296a3', 'bcc0c8', '8a5a32', 'b07a45', '663d24', '4f5160']);
function hex([r, g, b]) {
  return ((1 << 24) | (r << 16) | (g << 8) | b).toString(16).slice(1);
}

/** What a phone's screen shows: how many colours, and the share of the mine's own. */
function looks(image) {
  const colours = new Set();
  let mine = 0, n = 0;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const h = hex(pixelAt(image, x, y));
      colours.add(h);
      if (MINE_COLOURS.has(h)) mine++;
      n++;
    }
  }
  return { colours: colours.size, mineShare: mine / n };
}

// ---- the tests -----------------------------------------------------------------------------

const tests = [];
function test(name, fn) {
  tests.push({ name, fn });
}

let server, base;

for (const phone of PHONES) {
  test(`loads with no console error and shows the mine (${phone.name})`, async () => {
    const browser = await launch();
    const page = await phonePage(browser, phone);
    await page.goto(base);
    await gameStarted(page);
    const seen = await mineShown(page);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, scrollY, scrollH: document.documentElement.scrollHeight };
    });
    // The canvas is drawn at device pixels and fills the page, which does not scroll.
    expect(size.cssW === phone.width && size.cssH === phone.height, `canvas ${size.cssW}x${size.cssH} CSS px on a ${phone.width}x${phone.height} page`);
    expect(Math.abs(size.w - Math.floor(phone.width * phone.dpr)) <= 1 && Math.abs(size.h - Math.floor(phone.height * phone.dpr)) <= 1,
      `canvas ${size.w}x${size.h} px for ${phone.width}x${phone.height} at ${phone.dpr}x`);
    expect(size.scrollH <= phone.height, `the page scrolls (${size.scrollH} px tall)`);
    expect(seen.colours > 40, `the screen is nearly blank (${seen.colours} colours)`);
    expect(seen.mineShare > 0.03, `the mine's rock is hardly on screen (${(seen.mineShare * 100).toFixed(1)}% of it)`);
    if (shotsDir) await page.screenshot({ path: join(shotsDir, `mine-${phone.width}x${phone.height}.png`) });
    expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
    await browser.close();
  });

  test(`a finger plays the tutorial: buy, merge, feed the pipe, a pick falls (${phone.name})`, async () => {
    const browser = await launch();
    const page = await phonePage(browser, phone);
    // The phone's vibrator, as the page sees it.
    await page.evaluateOnNewDocument(() => {
      window.vibrations = [];
      navigator.vibrate = (ms) => window.vibrations.push(ms) > 0;
    });
    await page.goto(base);
    await gameStarted(page);
    const start = await probe(page, 'stats');
    expect((await probe(page, 'slot 0')).held === 0, 'a new game has no pick in the first cell');
    await tap(page, await find(page, 'Buy Pick'));
    await waitFor(page, 'the bought pick in the second cell', () =>
      JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['slot 1'])).held === 0);
    // Merge the two first picks, as the tutorial's hand shows.
    await drag(page, await toCss(page, await probe(page, 'slot 1')), await toCss(page, await probe(page, 'slot 0')));
    await waitFor(page, 'the merged pick', () =>
      JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['slot 0'])).held === 1);
    expect(await page.evaluate(() => window.vibrations.includes(15)),
      `the merge's light pulse did not vibrate the phone (${await page.evaluate(() => window.vibrations)})`);
    // Up to the first pipe's cell: the pipe fires at once.
    await drag(page, await toCss(page, await probe(page, 'slot 0')), await toCss(page, await probe(page, 'slot 6')));
    await waitFor(page, 'the pick in the first pipe cell', () =>
      JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['slot 6'])).held === 1);
    const spawned = await waitFor(page, 'a pick falling from the pipe', (before) => {
      const s = JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['stats']));
      return s.picks_spawned > before && s.picks_spawned;
    }, start.picks_spawned);
    expect(spawned > start.picks_spawned, 'no pick fell');
    expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
    await browser.close();
  });
}

test('a landscape browser shows the portrait game between bars', async () => {
  const browser = await launch();
  const page = await phonePage(browser, { name: 'landscape', width: 915, height: 412, dpr: 2.625 });
  await page.goto(base);
  await gameStarted(page);
  const seen = await mineShown(page);
  expect(seen.mineShare > 0.01, 'the mine is not shown');
  const image = await screenshot(page);
  // The column is 9:16 of the height, centred; beside it the bars are one dark colour.
  const column = Math.floor((image.height * 9) / 16);
  const left = Math.floor((image.width - column) / 2);
  const bar = hex(pixelAt(image, Math.floor(left / 2), Math.floor(image.height / 2)));
  expect(bar === hex(pixelAt(image, image.width - 1 - Math.floor(left / 2), 10)), 'the two bars differ');
  expect(parseInt(bar, 16) < 0x202020, `the bar is not dark (#${bar})`);
  const buy = await find(page, 'Buy Pick');
  expect(buy.x > left / 2.625 && buy.x < (left + column) / 2.625, `the shop's button at x ${buy.x} is outside the column`);
  await tap(page, buy);
  expect((await probe(page, 'slot 1')).held === 0, 'a tap in the column does not reach the button');
  await browser.close();
});

test('installable: the manifest, its icons and the worker are served', async () => {
  const manifest = await (await fetch(base + 'manifest.webmanifest')).json();
  expect(manifest.name === 'Orefall' && manifest.display === 'standalone' && manifest.orientation === 'portrait',
    `manifest: ${JSON.stringify(manifest).slice(0, 200)}`);
  expect(/^#[0-9a-f]{6}$/i.test(manifest.theme_color) && manifest.start_url, 'no theme colour or start address');
  const want = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
  for (const [sizes, purpose] of want) {
    const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
    expect(icon, `no ${purpose} icon of ${sizes}`);
    const png = decodePng(Buffer.from(await (await fetch(base + icon.src)).arrayBuffer()));
    expect(`${png.width}x${png.height}` === sizes, `${icon.src} is ${png.width}x${png.height}, not ${sizes}`);
  }
  const sw = await (await fetch(base + 'sw.js')).text();
  const listed = [...sw.matchAll(/'\.\/([^']+)'/g)].map((m) => m[1]);
  for (const f of ['index.html', 'orefall.js', 'orefall.wasm', 'orefall.data', 'manifest.webmanifest'])
    expect(listed.includes(f), `the offline copy leaves out ${f}`);
  for (const f of listed) expect((await fetch(base + f)).ok, `the worker lists ${f}, which is not served`);
});

test('the save survives a reload', async () => {
  const browser = await launch();
  const page = await phonePage(browser, PHONES[2]);
  await page.goto(base);
  await gameStarted(page);
  await tap(page, await find(page, 'Buy Pick'));
  await waitFor(page, 'the bought pick', () =>
    JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['slot 1'])).held === 0);
  const bought = await probe(page, 'stats');
  // The commit reaches IndexedDB within about a second: a copy started after it and nothing left.
  await waitFor(page, 'the save in IndexedDB', () => {
    const s = Module.orefallStorage;
    return s.flushes > 0 && !s.timer && !s.busy && !s.again;
  }, undefined, 3000);
  await page.reload();
  await gameStarted(page);
  const after = await probe(page, 'stats');
  expect(after.balance === bought.balance, `balance ${after.balance} after the reload, ${bought.balance} before`);
  expect((await probe(page, 'slot 1')).held === 0, 'the bought pick is gone after the reload');
  expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
  await browser.close();
});

test('a hidden tab saves at once and an abrupt close loses nothing', async () => {
  const profile = await mkdtemp(join(tmpdir(), 'orefall-profile-'));
  try {
    let browser = await launch(profile);
    let page = await phonePage(browser, PHONES[1]);
    await page.goto(base);
    await gameStarted(page);
    await tap(page, await find(page, 'Buy Pick'));
    // (Headless Chromium lets a page's sound start before a touch, so only the pause is seen.)
    await waitFor(page, 'the sound playing', () => Module.SDL2.audioContext.state === 'running', undefined, 5000);
    await drag(page, await toCss(page, await probe(page, 'slot 1')), await toCss(page, await probe(page, 'slot 0')));
    await drag(page, await toCss(page, await probe(page, 'slot 0')), await toCss(page, await probe(page, 'slot 6')));
    // Let the picks wear the mine: its damage is written every ten seconds, or when the game
    // goes to the background.
    await waitFor(page, 'a worn tile', () =>
      JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['stats'])).picks_spawned >= 2, undefined, 45000);
    const flushes = await page.evaluate(() => {
      // Heard after the page's own handler: the copy must have started in it, not a while later.
      document.addEventListener('visibilitychange', () => {
        window.copyingAtHide = Module.orefallStorage.busy;
      });
      return Module.orefallStorage.flushes;
    });
    // Another tab in front: this one is hidden, as when a phone goes to its home screen.
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(page, 'the tab hidden', () => document.visibilityState === 'hidden', undefined, 5000);
    expect(await page.evaluate(() => window.copyingAtHide === true), 'the save was not copied at once when the tab hid');
    await waitFor(page, 'the sound paused with the tab', () => Module.SDL2.audioContext.state === 'suspended', undefined, 5000);
    await waitFor(page, 'the save copied at the hide', (n) => Module.orefallStorage.flushes > n, flushes, 3000);
    const atHide = await probe(page, 'stored SaveDestroyTiles');
    expect(atHide.text && atHide.text.includes('health'), `hiding the tab saved no mine damage (${atHide.text})`);
    // The phone ends the hidden tab: no unload, no goodbye.
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.once('disconnected', r));
    browser = await launch(profile);
    page = await phonePage(browser, PHONES[1]);
    await page.goto(base);
    await gameStarted(page);
    const back = await probe(page, 'stored SaveDestroyTiles');
    expect(back.text === atHide.text, 'the mine damage saved at the hide did not come back');
    expect((await probe(page, 'slot 6')).held === 1, 'the pipe cell lost its pick');
    await browser.close();
  } finally {
    await rm(profile, { recursive: true, force: true });
  }
});

test('with the network gone after the first visit the game still starts', async () => {
  // A server of its own, stopped after the first visit: nothing answers any more.
  const own = await serve(SITE);
  const url = `http://127.0.0.1:${own.address().port}/`;
  const browser = await launch();
  try {
    const page = await phonePage(browser, PHONES[0]);
    await page.goto(url);
    await gameStarted(page);
    await waitFor(page, 'the offline copy', async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && navigator.serviceWorker.controller);
    });
    own.closeAllConnections();
    await new Promise((r) => own.close(r));
    await page.setOfflineMode(true);
    await page.reload();
    await gameStarted(page);
    // A second start greets the player with the daily rewards over the mine: the game is drawn.
    const seen = await mineShown(page, 1000);
    expect(seen.colours > 40, `the screen is nearly blank offline (${seen.colours} colours)`);
    expect((await probe(page, 'slot 0')).held === 0, 'the game offline has not its save');
    expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
  } finally {
    await browser.close();
    own.close();
  }
});

test('a new version replaces the old cache whole, never mixed', async () => {
  // A copy of the site that the test changes as a new release would.
  const dir = await mkdtemp(join(tmpdir(), 'orefall-site-'));
  const own = await serve(dir);
  const url = `http://127.0.0.1:${own.address().port}/`;
  const browser = await launch();
  try {
    await cp(SITE, dir, { recursive: true });
    // Chromium runs a worker's update checks (update(), and its own look after a navigation) only
    // once it deems its own start-up done: when a page in front has loaded and gone quiet, or a
    // minute after one that never goes quiet (the game draws every frame), a minute each reload
    // starts again. Until then they queue, and every register() of the site waits behind them. A
    // phone's browser is past its start-up; a quiet page first gets this fresh one there.
    const page = await phonePage(browser, PHONES[0]);
    const quiet = await browser.newPage({ type: 'window' });  // a window of its own stays in front
    await quiet.goto(url + 'icon-192.png');
    await page.goto(url);
    await gameStarted(page);
    await waitFor(page, 'the first version kept', async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && navigator.serviceWorker.controller);
    });
    // One check that answers (nothing new yet) shows Chromium runs them; past a minute and a half
    // something else holds them back.
    await page.evaluate(() => {
      window.checked = false;
      navigator.serviceWorker.getRegistration().then((reg) => reg.update()).then(() => { window.checked = true; });
    });
    await waitFor(page, 'Chromium running update checks', () => window.checked, undefined, 90000);
    const v1 = await page.evaluate(() => caches.keys());
    // The new version: another page and script, another worker version.
    const index = await readFile(join(dir, 'index.html'), 'utf8');
    await writeFile(join(dir, 'index.html'), index.replace('<title>Orefall</title>', '<title>Orefall</title><meta name="release" content="two">'));
    const script = await readFile(join(dir, 'orefall-page.js'), 'utf8');
    await writeFile(join(dir, 'orefall-page.js'), "window.release = 'two';\n" + script);
    const sw = await readFile(join(dir, 'sw.js'), 'utf8');
    await writeFile(join(dir, 'sw.js'), sw.replace(/const VERSION = '[^']*'/, "const VERSION = 'next-release'"));
    // The next start still gets the first version whole; it finds the new one, which installs
    // beside it and takes over once this page has loaded all it needs.
    await page.reload();
    await gameStarted(page);
    const mixed = async () => page.evaluate(() => ({ page: !!document.querySelector('meta[name=release]'), script: window.release === 'two' }));
    let seen = await mixed();
    expect(!seen.page && !seen.script, `the old version's visit got new files: ${JSON.stringify(seen)}`);
    await waitFor(page, 'the new version taking over', async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      const keys = await caches.keys();
      return !!(reg && reg.active && reg.active.state === 'activated' && !reg.waiting && keys.length === 1 &&
        keys[0] === 'orefall-next-release');
    }, undefined, 60000);
    await page.reload();
    await gameStarted(page);
    seen = await mixed();
    expect(seen.page && seen.script, `the new version is not served whole: ${JSON.stringify(seen)}`);
    const keys = await page.evaluate(() => caches.keys());
    expect(keys.length === 1 && keys[0] === 'orefall-next-release' && !v1.includes(keys[0]),
      `caches after the update: ${keys.join(', ')} (before: ${v1.join(', ')})`);
    expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
  } finally {
    await browser.close();
    own.closeAllConnections();
    own.close();
    await rm(dir, { recursive: true, force: true });
  }
});

test('a second tab on the same site is refused', async () => {
  const browser = await launch();
  const first = await phonePage(browser, PHONES[0]);
  await first.goto(base);
  await gameStarted(first);
  const second = await phonePage(browser, PHONES[0]);
  await second.goto(base);
  const text = await waitFor(second, 'the refusal', () => {
    const n = document.getElementById('notice');
    return !n.hidden && n.textContent;
  }, undefined, 10000);
  expect(/already open/.test(text), `the second tab says: ${text}`);
  await sleep(1000);
  expect(!(await second.evaluate(() => typeof Module !== 'undefined' && Module.calledRun)), 'the second tab started a game');
  // Once the first is closed, the refused tab plays on its next start, and a page opened the
  // moment the last one closes (its lock not yet given up) waits for it rather than refusing.
  await first.close();
  await second.reload();
  await gameStarted(second);
  await second.close();
  const third = await phonePage(browser, PHONES[0]);
  await third.goto(base);
  await gameStarted(third);
  await browser.close();
});

test('the privacy button opens the site\'s page in the language shown', async () => {
  for (const [query, path, lang] of [['', 'privacy/index.html', 'en'], ['?lang=de', 'privacy/de/index.html', 'de'],
    ['?lang=tr', 'privacy/tr/index.html', 'tr']]) {
    // A browser of its own each: a second start would greet the player with the daily rewards.
    const browser = await launch();
    const page = await phonePage(browser, PHONES[0]);
    await page.goto(base + query);
    await gameStarted(page);
    await tap(page, await find(page, 'Settings'));
    await waitFor(page, `${lang}: the settings panel`, () =>
      JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['where Privacy'])) !== null, undefined, 5000);
    const opened = browser.waitForTarget((t) => t.url().startsWith(base + path), { timeout: 10000 });
    await tap(page, await find(page, 'Privacy'));
    const target = await opened.catch(() => null);
    expect(target, `${lang}: the privacy button opened no ${path}`);
    const privacy = await target.page();
    await privacy.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 });
    const seen = await privacy.evaluate(() => ({ lang: document.documentElement.lang, text: document.body.innerText }));
    expect(seen.lang.toLowerCase().startsWith(lang), `${lang}: the page says lang=${seen.lang}`);
    expect(seen.text.includes('save.db') && seen.text.includes('analytics.jsonl'),
      `${lang}: the page lacks the file names: ${seen.text.slice(0, 200)}`);
    await browser.close();
  }
});

test('Back closes the top panel and the page stays', async () => {
  const browser = await launch();
  const page = await phonePage(browser, PHONES[1]);
  await page.goto(base);
  await gameStarted(page);
  await tap(page, await find(page, 'Settings'));
  await waitFor(page, 'the settings panel', () =>
    JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['where Music'])) !== null, undefined, 5000);
  const url = page.url();
  await page.goBack({ timeout: 5000 }).catch(() => null);
  await waitFor(page, 'the settings panel closed by Back', () =>
    JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['where Music'])) === null, undefined, 5000);
  expect(page.url() === url, `Back left the page for ${page.url()}`);
  expect(await page.evaluate(() => performance.getEntriesByName('orefall-first-frame').length === 1), 'the page was loaded again');
  await browser.close();
});

test('a window that cannot keep the save says so once and plays', async () => {
  const browser = await launch();
  const page = await phonePage(browser, PHONES[0]);
  await page.evaluateOnNewDocument(() => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', { value: undefined }); });
  await page.goto(base);
  await gameStarted(page);
  const text = await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent));
  expect(/cannot keep your progress/.test(text), `the notice says: '${text}'`);
  await tap(page, await find(page, 'Buy Pick'));
  expect((await probe(page, 'slot 1')).held === 0, 'the game does not play without storage');
  expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
  await browser.close();
});

test('a full storage keeps the progress, says so once, and writes it when room comes back', async () => {
  const browser = await launch();
  const page = await phonePage(browser, PHONES[2]);
  // The browser's quota, switched by the test: every write to IndexedDB refused while it is on.
  await page.evaluateOnNewDocument(() => {
    window.storageFull = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...a) {
      if (window.storageFull) throw new DOMException('quota', 'QuotaExceededError');
      return put.apply(this, a);
    };
  });
  await page.goto(base);
  await gameStarted(page);
  await page.evaluate(() => { window.storageFull = true; });
  await tap(page, await find(page, 'Buy Pick'));
  const told = await waitFor(page, 'the full-storage notice', () => {
    const n = document.getElementById('notice');
    return !n.hidden && n.textContent;
  }, undefined, 5000);
  expect(/cannot be saved right now/.test(told) && /full/.test(told), `the notice says: ${told}`);
  await page.evaluate(() => { document.getElementById('notice').hidden = true; });
  await drag(page, await toCss(page, await probe(page, 'slot 1')), await toCss(page, await probe(page, 'slot 0')));
  await sleep(1500);
  expect(await page.$eval('#notice', (n) => n.hidden), 'the player was told twice');
  const flushes = await page.evaluate(() => Module.orefallStorage.flushes);
  await page.evaluate(() => { window.storageFull = false; });
  await waitFor(page, 'the save written once there is room', (n) => Module.orefallStorage.flushes > n, flushes, 8000);
  await page.reload();
  await gameStarted(page);
  expect((await probe(page, 'slot 0')).held === 1, 'the merge made while the storage was full was lost');
  await browser.close();
});

test('a headless autoplay run in the page prints its summary with level 3 or more', async () => {
  const browser = await launch();
  const page = await phonePage(browser, PHONES[0]);
  await page.goto(base + '?headless&seconds=600&autoplay&seed=3');
  const line = await waitFor(page, 'the summary', () => document.getElementById('summary').textContent, undefined, 120000);
  const summary = JSON.parse(line);
  expect(summary.level >= 3, `level ${summary.level} after ten minutes`);
  expect(summary.frames === 36000 && summary.seconds === 600, `a run of ${summary.frames} frames`);
  expect(page.lines.some((l) => l === 'log: ' + line), 'the summary is not in the console');
  expect(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
  await browser.close();
});

test('the notch and the home bar are kept clear through the page\'s safe-area insets', async () => {
  const browser = await launch();
  const where = async (insets) => {
    const page = await phonePage(browser, PHONES[2]);
    if (insets) {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    }
    await page.goto(base);
    await gameStarted(page);
    await sleep(300);
    const at = { top: await find(page, 'Settings'), bottom: await find(page, 'Buy Pick') };
    await page.close();
    return at;
  };
  const plain = await where(null);
  // A phone in full screen: a notch of 47 CSS pixels, a home bar of 34.
  const notched = await where({ top: 47, bottom: 34, left: 0, right: 0 });
  const down = notched.top.y - plain.top.y, up = plain.bottom.y - notched.bottom.y;
  expect(Math.abs(down - 47) <= 2, `the top bar moved ${down.toFixed(1)} px down for a 47 px notch`);
  expect(Math.abs(up - 34) <= 2, `the shop moved ${up.toFixed(1)} px up for a 34 px home bar`);
  await browser.close();
});

test('a bad flag in the address says what is wrong, as the command line does', async () => {
  // The command line's parser throws at a bad value: the page's exceptions must reach its catch.
  const browser = await launch();
  const page = await phonePage(browser, PHONES[0]);
  await page.goto(base + '?headless&seconds=soon');
  const text = await waitFor(page, 'the error shown', () => {
    const n = document.getElementById('notice');
    return !n.hidden && n.textContent;
  }, undefined, 20000);
  expect(/--seconds/.test(text), `the page says: ${text}`);
  expect(page.errors.some((e) => /--seconds/.test(e)), 'the error line is not in the console');
  expect(!page.errors.some((e) => /uncaught|Aborted/i.test(e)), `the game crashed: ${page.errors.join(' | ')}`);
  await browser.close();
});

// ---- running them --------------------------------------------------------------------------

/** What the failed test's pages showed: the last console lines and a screenshot each. */
async function tellFailure(name) {
  const dir = shotsDir || tmpdir();
  for (const [i, page] of pages.entries()) {
    if (page.isClosed()) continue;
    const file = join(dir, `failed-${name.replace(/[^a-z0-9]+/gi, '-').slice(0, 60)}-${i}.png`);
    try {
      await page.screenshot({ path: file });
      console.log(`  page ${i} (${page.url()}) looked like ${file}; its console ended:`);
    } catch {
      console.log(`  page ${i} (${page.url()}); its console ended:`);
    }
    for (const line of page.lines.slice(-12)) console.log(`    ${line.slice(0, 300)}`);
  }
}

class Failure extends Error {}
function expect(ok, message) {
  if (!ok) throw new Failure(message);
}

const watchdog = setTimeout(async () => {
  console.log(`not ok - the browser tests stalled: still running after ${RUN_LIMIT_MS / 1000} s; stopped`);
  await killAll();
  process.exit(1);
}, RUN_LIMIT_MS);

let passed = 0, failed = 0;
try {
  if (shotsDir) await mkdir(shotsDir, { recursive: true });
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const started = Date.now();
    try {
      await t.fn();
      passed++;
      console.log(`ok - ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`not ok - ${t.name}: ${e instanceof Failure ? e.message : e.stack || e}`);
      await tellFailure(t.name);
      await killAll();
    }
    pages = [];
  }
} finally {
  clearTimeout(watchdog);
  await killAll();
  server?.closeAllConnections();
  server?.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
