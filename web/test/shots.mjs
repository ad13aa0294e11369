// Pictures of the game in the page as three phones see it: each of the README's scenes played
// to by its pose (pointer input, as the desktop's --pose), caught after as much game time as
// scripts/screenshots gives it (a slow software-drawn page has fewer, longer frames).
//   node web/test/shots.mjs OUT_DIR      (scripts/web shots)
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.OREFALL_SITE || join(here, '..', '..', 'build', 'web', 'site');
const out = process.argv[2];
if (!out) {
  console.error('usage: node web/test/shots.mjs OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const PHONES = [
  { width: 360, height: 800, dpr: 1 },
  { width: 412, height: 915, dpr: 2.625 },
  { width: 390, height: 844, dpr: 3 },
];
// name, pose, game seconds (as scripts/screenshots), and whether the pose's taps come on a
// frame count (then it is caught after that many frames: the panel opens at frame 60)
const SCENES = [
  ['mine', 'mine', 6, false],
  ['sell', 'sell', 6, false],
  ['settings', 'settings', 2.5, true],
  ['minigame', 'minigame', 16, false],
];

const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const server = await serve(SITE);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
try {
  for (const phone of PHONES) {
    for (const [name, pose, seconds, byFrames] of SCENES) {
      const page = await browser.newPage();
      await page.emulate({
        viewport: { width: phone.width, height: phone.height, deviceScaleFactor: phone.dpr, isMobile: true, hasTouch: true },
        userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile',
      });
      await page.goto(`${base}?pose=${pose}&seed=1`);
      await page.waitForFunction((s, frames) => {
        if (typeof Module === 'undefined' || !Module.calledRun) return false;
        const stats = JSON.parse(Module.ccall('orefall_probe', 'string', ['string'], ['stats']));
        return frames ? stats.frames >= s * 60 : stats.seconds >= s;
      }, { timeout: 120000, polling: 20 }, seconds, byFrames);
      const file = join(out, `${name}-${phone.width}x${phone.height}.png`);
      await page.screenshot({ path: file });
      console.log(file);
      await page.close();
    }
  }
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
}
