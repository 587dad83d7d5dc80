// The browser build's figures: the site's sizes (as sent compressed), the time to the first
// frame over a 50 Mbit/s line, frame times in Chromium at 1280×720 on Low and High, and phone
// screenshots (390×844 and 844×390, touch): the menu, a level with the joysticks, the win window.
// `node figures.mjs [OUT] [sizes,first,fps,phone]` after make web; the screenshots go to OUT
// (default figures/).
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { address, openBrowser, run } from './harness.mjs';

const site = process.env.FERROLUNE_SITE || new URL('../../build-web/site', import.meta.url).pathname;
const out = process.argv[2] || 'figures';
const only = process.argv[3] || 'sizes,first,fps,phone';  // which figures
const wanted = (name) => only.split(',').includes(name);
mkdirSync(out, { recursive: true });
const mb = (n) => (n / 1e6).toFixed(2);

let total = 0;
for (const name of wanted('sizes') ? ['ferrolune.wasm', 'ferrolune.data', 'ferrolune.js', 'index.html', 'shell.js'] : []) {
  const bytes = readFileSync(join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`${name}: ${mb(statSync(join(site, name)).size)} MB, ${mb(packed)} MB gzip`);
}
if (total) console.log(`sent in all: ${mb(total)} MB gzip`);

const session = await openBrowser();
try {
  // First frame over 50 Mbit/s with 20 ms of latency, from a fresh profile (nothing cached).
  for (let i = 0; i < (wanted('first') ? 3 : 0); i++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 50e6 / 8, uploadThroughput: 10e6 / 8 });
    await page.setViewport({ width: 1280, height: 720 });
    const started = Date.now();
    await page.goto(address(session.origin, ['--frames=100000']));
    await page.waitForFunction('window.Module && window.Module.ferroluneFrames >= 1', { polling: 10, timeout: 60000 });
    console.log(`first frame at 50 Mbit/s: ${((Date.now() - started) / 1000).toFixed(2)} s`);
    await context.close();
  }

  // Frames a second the page draws while the autopilot plays Level 1 at 1280×720, on Low (0)
  // and High (2): ten seconds counted once the level runs (the page's own frame rate, as the
  // game's frame times leave out the GPU's share).
  for (const preset of wanted('fps') ? [0, 2] : []) {
    const context = await session.browser.createBrowserContext();
    const first = await run(session, ['--frames=5'], { context });
    await first.page.evaluate(async (p) => {
      FS.writeFile('/data/prefs.json', JSON.stringify({ Preset: p }));
      await window.ferroluneStore();
    }, preset);
    await first.page.close();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(address(session.origin, ['--level=1', '--autopilot', '--frames=1000000']));
    await page.waitForFunction('window.Module && window.Module.ferroluneFrames > 300', { polling: 50, timeout: 300000 });
    const sample = () => page.evaluate(() => [window.Module.ferroluneFrames, performance.now()]);
    const [f0, t0] = await sample();
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const [f1, t1] = await sample();
    console.log(`Chromium 1280x720 preset ${preset}: ${((f1 - f0) * 1000 / (t1 - t0)).toFixed(0)} fps`);
    await context.close();
  }

  // A player's phone, upright and sideways.
  const phone = (part) => wanted('phone') || wanted(part);
  for (const [w, h] of ['menu', 'level', 'win'].some(phone) ? [[390, 844], [844, 390]] : []) {
    const shots = async (args, name, when, thumbs = false) => {
      const context = await session.browser.createBrowserContext();
      const r = await run(session, args, {
        context, viewport: { width: w, height: h }, touch: true, timeout: 300000,
        during: async (page) => {
          await page.waitForFunction(when, { polling: 50, timeout: 300000 });
          // Two thumbs down, the right one pushed forward: both joysticks show.
          const cdp = thumbs ? await page.createCDPSession() : null;
          const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
          const left = { x: w * 0.2, y: h * 0.75, id: 1 };
          const right = { x: w * 0.8, y: h * 0.75, id: 2 };
          if (thumbs) {
            await touch('touchStart', [left, right]);
            for (let i = 1; i <= 6; i++) {
              await touch('touchMove', [left, { ...right, y: right.y - 8 * i }]);
            }
            const f = await page.evaluate(() => window.Module.ferroluneFrames);
            await page.waitForFunction(`window.Module.ferroluneFrames > ${f + 6}`, { polling: 20 });
          }
          await page.screenshot({ path: join(out, `${name}-${w}x${h}.png`) });
          if (thumbs) await touch('touchEnd', []);
        },
      });
      await context.close();
      return r;
    };
    if (phone('menu')) await shots(['--frames=1200', '--fixed-dt=0.0166667'], 'menu', 'window.Module.ferroluneFrames > 150');
    if (phone('level')) await shots(['--level=1', '--frames=1200', '--fixed-dt=0.0166667'], 'level', 'window.Module.ferroluneFrames > 300', true);
    // The run ends a moment after the win: the last screenshot taken before it ended shows
    // the win window (the page hides the canvas at the end).
    if (!phone('win')) continue;
    const context = await session.browser.createBrowserContext();
    let kept = null;
    // In real time (no fixed step) the run lingers on the win window for real seconds.
    await run(session, ['--level=1', '--autopilot', '--frames=100000'], {
      context, viewport: { width: w, height: h }, touch: true, timeout: 300000,
      during: async (page) => {
        await page.waitForFunction('window.Module.ferroluneFrames > 600', { polling: 50, timeout: 300000 });
        const ended = () => page.evaluate(() => !document.getElementById('message').hidden);
        let shots = 0;
        while (!(await ended())) {
          const shot = await page.screenshot();
          ++shots;
          if (!(await ended())) kept = shot;
        }
        if (!kept) console.log(`no win screenshot at ${w}x${h} (${shots} taken before the end)`);
      },
    });
    await context.close();
    if (kept) writeFileSync(join(out, `win-${w}x${h}.png`), kept);
  }
} finally {
  await session.close();
}
