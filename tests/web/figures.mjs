// The browser build's figures: the site's sizes (as sent compressed), the time to the first
// frame over a 50 Mbit/s line, frame times in Chromium at 1280×720 on Low and High, and phone
// screenshots (390×844 and 844×390, touch): the menu, a level with the joysticks, the win window.
// `node figures.mjs [OUT]` after make web; the screenshots go to OUT (default figures/).
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { address, openBrowser, run } from './harness.mjs';

const site = process.env.FERROLUNE_SITE || new URL('../../build-web/site', import.meta.url).pathname;
const out = process.argv[2] || 'figures';
mkdirSync(out, { recursive: true });
const mb = (n) => (n / 1e6).toFixed(2);

let total = 0;
for (const name of ['ferrolune.wasm', 'ferrolune.data', 'ferrolune.js', 'index.html', 'shell.js']) {
  const bytes = readFileSync(join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`${name}: ${mb(statSync(join(site, name)).size)} MB, ${mb(packed)} MB gzip`);
}
console.log(`sent in all: ${mb(total)} MB gzip`);

const session = await openBrowser();
try {
  // First frame over 50 Mbit/s with 20 ms of latency, from a fresh profile (nothing cached).
  for (let i = 0; i < 3; i++) {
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

  // Frame times of the autopilot in Level 1 at 1280×720, on Low (0) and High (2).
  for (const preset of [0, 2]) {
    const context = await session.browser.createBrowserContext();
    const first = await run(session, ['--frames=5'], { context });
    await first.page.evaluate(async (p) => {
      FS.writeFile('/data/prefs.json', JSON.stringify({ Preset: p }));
      await window.ferroluneStore();
    }, preset);
    await first.page.close();
    const r = await run(session, ['--level=1', '--autopilot', '--frames=900'], { context, timeout: 600000 });
    const t = r.report.frameTime;
    console.log(`Chromium 1280x720 preset ${preset}: median ${t.median.toFixed(1)} ms (${(1000 / t.median).toFixed(0)} fps), p95 ${t.p95.toFixed(1)} ms`);
    await context.close();
  }

  // A player's phone, upright and sideways.
  for (const [w, h] of [[390, 844], [844, 390]]) {
    const shots = async (args, name, when) => {
      const context = await session.browser.createBrowserContext();
      const r = await run(session, args, {
        context, viewport: { width: w, height: h }, touch: true, timeout: 300000,
        during: async (page) => {
          await page.waitForFunction(when, { polling: 50, timeout: 300000 });
          await page.screenshot({ path: join(out, `${name}-${w}x${h}.png`) });
        },
      });
      await context.close();
      return r;
    };
    await shots(['--frames=200', '--fixed-dt=0.0166667'], 'menu', 'window.Module.ferroluneFrames > 150');
    await shots(['--level=1', '--frames=400', '--fixed-dt=0.0166667'], 'level', 'window.Module.ferroluneFrames > 300');
    // The run ends a moment after the win: a first run finds that frame, a second (the same
    // frames, by the fixed step) is caught just before it, with the win window up.
    const won = ['--level=1', '--autopilot', '--fixed-dt=0.0166667', '--frames=20000'];
    const context = await session.browser.createBrowserContext();
    const probe = await run(session, won, { context, viewport: { width: w, height: h }, touch: true, timeout: 300000 });
    await context.close();
    await shots(won, 'win', `window.Module.ferroluneFrames >= ${probe.report.frames - 8}`);
  }
} finally {
  await session.close();
}
