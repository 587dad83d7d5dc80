// What the browser tests share: the site served on a port of this machine, one headless
// Chromium (SwiftShader's WebGL 2), and a run of the page with a command line that ends
// with the exit status and the report the page exposes.
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const site = process.env.FERROLUNE_SITE || new URL('../../build-web/site', import.meta.url).pathname;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

export async function openBrowser() {
  const server = await serve(site);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--disable-gpu-vsync', '--disable-frame-rate-limit',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    browser,
    origin,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// "--level=1&--autopilot" from ["--level=1", "--autopilot"].
export function address(origin, args) {
  return `${origin}/index.html?${args.map((a) => encodeURIComponent(a).replace(/%3D/g, '=')).join('&')}`;
}

// Opens the page with the given options and waits for the run to end. `during(page)` acts while
// it runs (clicks, keys); `context` keeps the origin's storage between runs.
export async function run(session, args, { viewport = { width: 1280, height: 720 }, touch = false, during,
                                            context, timeout = 180000 } = {}) {
  const page = await (context || session.browser).newPage();
  const errors = [];
  const log = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => log.push(message.text()));
  await page.setViewport({ ...viewport, hasTouch: touch, isMobile: touch });
  const started = Date.now();
  await page.goto(address(session.origin, args));
  await page.waitForFunction('window.Module && window.Module.calledRun', { timeout });
  const ready = Date.now() - started;
  if (during) await during(page);
  await page.waitForFunction('window.ferroluneExit !== undefined', { timeout, polling: 100 });
  const result = await page.evaluate(() => ({ exit: window.ferroluneExit, report: window.ferroluneReport }));
  const shown = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
  return { ...result, errors, log, ready, shown, page };
}
