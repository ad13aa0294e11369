// The browser build against the desktop one, in one run on one machine:
//  - the same seeded headless hour of autoplay, native (build/release/orefall) and wasm (the page
//    in headless Chromium), taken turn about so both see the machine in the same state; the
//    ratio of their times (wall_ms of each summary, the faster of the tries of each);
//  - what a first visit downloads, gzipped as a static host sends it;
//  - the time from navigation to the first game frame on the loopback, first visit (nothing
//    cached) and a later one (the service worker's copy);
//  - the CPU of a frame in the page at the sell peak (the `sell` pose pouring coins through the
//    gates) against the quiet mine, as a phone of 390x844 at 3x.
//   node bench/web.mjs [--seconds N] [--seeds N] [--loads N]     (scripts/web bench)
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const require = createRequire(join(root, 'web', 'package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;
const { serve } = await import(join(root, 'web', 'serve.mjs'));

const argv = process.argv.slice(2);
const opt = (name, def) => (argv.includes(name) ? Number(argv[argv.indexOf(name) + 1]) : def);
const SECONDS = opt('--seconds', 3600);
const SEEDS = opt('--seeds', 4);
const LOADS = opt('--loads', 5);
const SEED = 1;  // the pose runs'
const SITE = join(root, 'build', 'web', 'site');
const NATIVE = join(root, 'build', 'release', 'orefall');

function chromium() {
  return process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
}
async function launch(userDataDir) {
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args, userDataDir, protocolTimeout: 600000 });
}
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const pct = (a, p) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * p))];

function nativeRun(seed) {
  const data = mkdtempSync(join(tmpdir(), 'orefall-bench-'));
  const r = spawnSync(NATIVE, ['--headless', '--autoplay', '--seconds', String(SECONDS), '--seed', String(seed), '--data', data],
    { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' } });
  rmSync(data, { recursive: true, force: true });
  if (r.status !== 0) throw new Error(`native run failed: ${r.stderr}`);
  return JSON.parse(r.stdout.trim().split('\n').pop());
}

async function wasmRun(base, seed) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'bench' });
    await page.goto(`${base}?headless&seconds=${SECONDS}&autoplay&seed=${seed}`);
    await page.waitForFunction(() => document.getElementById('summary').textContent, { timeout: 0, polling: 500 });
    return JSON.parse(await page.$eval('#summary', (e) => e.textContent));
  } finally {
    await browser.close();
  }
}

async function firstFrame(base, warm) {
  const profile = mkdtempSync(join(tmpdir(), 'orefall-bench-profile-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'bench' });
    const frame = async () => {
      await page.waitForFunction(() => performance.getEntriesByName('orefall-first-frame').length > 0, { timeout: 60000, polling: 50 });
      return page.evaluate(() => performance.getEntriesByName('orefall-first-frame')[0].startTime);
    };
    await page.goto(base);
    const cold = await frame();
    if (!warm) return cold;
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && navigator.serviceWorker.controller);
    }, { timeout: 60000 });
    // A later visit: the files come from the service worker.
    await page.reload();
    return await frame();
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function frameCost(base, pose, fromS, toS) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'bench' });
    await page.goto(`${base}?pose=${pose}&seed=${SEED}`);
    await page.waitForFunction(() => performance.getEntriesByName('orefall-first-frame').length > 0, { timeout: 60000 });
    const probe = (q) => page.evaluate((x) => JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], [x])), q);
    // Frames from fromS to toS of play (60 a second), read at the end from the game's own ring.
    let stats;
    do {
      await sleep(250);
      stats = await probe('stats');
    } while (stats.frames < toS * 60);
    const ms = await probe('frames');
    return ms.slice(Math.max(0, ms.length - (toS - fromS) * 60));
  } finally {
    await browser.close();
  }
}

const server = await serve(SITE);
const base = `http://127.0.0.1:${server.address().port}/`;
const out = [];
const say = (line) => {
  out.push(line);
  console.log(line);
};

try {
  // ---- download size
  let total = 0;
  const sizes = [];
  for (const f of readdirSync(SITE).sort()) {
    const raw = readFileSync(join(SITE, f));
    const gz = gzipSync(raw, { level: 9 }).length;
    total += gz;
    sizes.push(`${f} ${(gz / 1024).toFixed(0)} KiB`);
  }
  say(`download of a first visit: ${(total / 1024 / 1024).toFixed(2)} MiB gzipped (goal 2.5 MB): ${sizes.join(', ')}`);

  // ---- first frame (the server's gzip is warmed first, as a host's would be)
  await (await fetch(base + 'orefall.wasm', { headers: { 'accept-encoding': 'gzip' } })).arrayBuffer();
  const cold = [], warm = [];
  for (let i = 0; i < LOADS; i++) {
    cold.push(await firstFrame(base, false));
    warm.push(await firstFrame(base, true));
  }
  say(`first game frame after navigation, loopback, ${LOADS} loads: first visit median ${median(cold).toFixed(0)} ms ` +
    `(min ${Math.min(...cold).toFixed(0)}), later visit median ${median(warm).toFixed(0)} ms (min ${Math.min(...warm).toFixed(0)}) (goal 300 ms)`);

  // ---- frame CPU at the sell peak
  const mine = await frameCost(base, 'mine', 4, 8);
  const sell = await frameCost(base, 'sell', 5, 10);
  say(`frame CPU in the page (390x844 at 3x): sell peak median ${median(sell).toFixed(2)} ms, 95th ${pct(sell, 0.95).toFixed(2)} ms, ` +
    `max ${Math.max(...sell).toFixed(2)} ms; quiet mine median ${median(mine).toFixed(2)} ms; ` +
    `sell peak / mine ${(median(sell) / median(mine)).toFixed(2)}x, 95th of the 16.7 ms budget ${((pct(sell, 0.95) / 16.7) * 100).toFixed(0)}%`);

  // ---- the seeded hour, native and wasm turn about, over several seeds: the two builds part
  // after about a minute of play (libm's last bits), so each seed's work differs a little
  // between them, and the sum over the seeds evens that out.
  let native = 0, wasm = 0;
  const per = [];
  for (let seed = 1; seed <= SEEDS; seed++) {
    const n = nativeRun(seed);
    const w = await wasmRun(base, seed);
    native += n.wall_ms;
    wasm += w.wall_ms;
    per.push(`seed ${seed} ${n.wall_ms}/${w.wall_ms} ms (picks ${n.picks_spawned}/${w.picks_spawned}, ore sold ${n.ores_sold}/${w.ores_sold})`);
  }
  say(`seeded headless ${SECONDS / 3600} h, seeds 1-${SEEDS}: native ${native} ms, wasm ${wasm} ms: wasm / native ` +
    `${(wasm / native).toFixed(2)}x (goal 1.3x)`);
  say(`  native/wasm: ${per.join('; ')}`);
} finally {
  server.closeAllConnections();
  server.close();
}
