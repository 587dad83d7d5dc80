// What the page keeps in the browser: the save in IndexedDB across launches, a broken save
// kept aside, and settings read back (High with screen effects drawing a level without a GL error).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, run } from './harness.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const fileBytes = (page, path) => page.evaluate((p) => {
  try { return Array.from(FS.readFile(p)); } catch { return null; }
}, path);
const plant = (page, path, text) => page.evaluate(async (p, t) => {
  FS.writeFile(p, t);
  await window.ferroluneStore();
}, path, text);

test('a win survives a relaunch, and a broken save is kept aside', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const fresh = await run(session, ['--frames=5'], { context });
    const freshSave = await fileBytes(fresh.page, '/data/save.dat');
    await fresh.page.close();

    const win = await run(session, ['--level=1', '--autopilot', '--fixed-dt=0.0166667', '--frames=20000'], { context });
    assert.equal(win.report.result, 'won', JSON.stringify(win.report));
    const wonSave = await fileBytes(win.page, '/data/save.dat');
    assert.ok(wonSave && wonSave.length > 0);
    assert.notDeepEqual(wonSave, freshSave);
    await win.page.close();

    const again = await run(session, ['--frames=5'], { context });
    assert.deepEqual(await fileBytes(again.page, '/data/save.dat'), wonSave, 'the won save is read back after a relaunch');
    await plant(again.page, '/data/save.dat', 'not a save');
    await again.page.close();

    const broken = await run(session, ['--frames=5'], { context });
    assert.equal(broken.exit, 0, broken.log.join('\n'));
    assert.deepEqual(await fileBytes(broken.page, '/data/save.dat.bad'), Array.from(Buffer.from('not a save')));
    assert.ok(broken.log.some((l) => /save\.dat\.bad/.test(l)), broken.log.join('\n'));
    await broken.page.close();
  } finally {
    await context.close();
  }
});

test('High with colour adjustment and vignette draws a level without a GL error', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const first = await run(session, ['--frames=5'], { context });
    await plant(first.page, '/data/prefs.json',
      JSON.stringify({ Preset: 2, ColorAdjustment: 1, Vignette: 1 }));
    await first.page.close();
    const r = await run(session, ['--level=4', '--autopilot', '--fixed-dt=0.0166667', '--frames=600'], { context });
    assert.equal(r.exit, 0, r.log.join('\n'));
    assert.equal(r.report.frames, 600);
    assert.deepEqual(r.log.filter((l) => /WebGL|GL_INVALID|GL error/i.test(l)), []);
    assert.deepEqual(r.errors, []);
    await r.page.close();
  } finally {
    await context.close();
  }
});

test('a phone held upright starts, and the page follows a turn to landscape', async () => {
  const canvasSize = (page) => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  let upright;
  let turned;
  const r = await run(session, ['--frames=600'], {
    viewport: { width: 390, height: 844 }, touch: true,
    during: async (page) => {
      await page.waitForFunction('window.Module.ferroluneFrames > 60', { polling: 50 });
      upright = await canvasSize(page);
      await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
      await page.waitForFunction('window.Module.ferroluneFrames > 200', { polling: 50 });
      turned = await canvasSize(page);
    },
  });
  assert.equal(r.exit, 0, r.log.join('\n'));
  assert.deepEqual(r.errors, []);
  assert.ok(upright[1] > upright[0], `upright: ${upright}`);
  assert.ok(turned[0] > turned[1], `turned: ${turned}`);
  await r.page.close();
});
