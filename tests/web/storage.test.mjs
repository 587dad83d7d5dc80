// What the page keeps in the browser: the save in IndexedDB across launches, a broken save
// kept aside, and settings read back (High with screen effects drawing a level without a GL error).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import { address, openBrowser, run } from './harness.mjs';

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

test('High with all four screen effects draws a level to the end without a GL error', { timeout: 400000 }, async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const first = await run(session, ['--frames=5'], { context });
    await plant(first.page, '/data/prefs.json',
      JSON.stringify({ Preset: 2, ColorAdjustment: 1, DepthOfField: 1, MotionBlur: 1, Vignette: 1 }));
    await first.page.close();
    // SwiftShader draws High with the depth-reading effects at a few frames a second at 1280×720
    // (a phone's GPU does not notice them): a small page keeps this test inside its minutes.
    const r = await run(session, ['--level=4', '--autopilot', '--fixed-dt=0.0166667', '--frames=600'],
                        { context, viewport: { width: 480, height: 270 }, timeout: 300000 });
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

// What one tab holds under /data, or what the store holds, as path → SHA-256 of the bytes.
const tabFolder = (page) => page.evaluate(async () => {
  const out = {};
  const walk = async (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = `${dir}/${name}`;
      if (FS.isDir(FS.stat(path).mode)) await walk(path);
      else out[path] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', FS.readFile(path))))
        .map((b) => b.toString(16).padStart(2, '0')).join('');
    }
  };
  await walk('/data');
  return out;
});
const storedFolder = (page) => page.evaluate(async () => {
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const entries = await new Promise((resolve, reject) => {
    const found = {};
    const request = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) return resolve(found);
      if (cursor.value.contents) found[cursor.key] = cursor.value.contents;
      cursor.continue();
    };
    request.onerror = () => reject(request.error);
  });
  db.close();
  const out = {};
  for (const path in entries) out[path] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', entries[path])))
    .map((b) => b.toString(16).padStart(2, '0')).join('');
  return out;
});

test('two tabs storing the same folder: the last one to store is kept whole, never a mix', async () => {
  const context = await session.browser.createBrowserContext();
  const tabs = [];
  try {
    const fresh = await run(session, ['--frames=5'], { context });
    await fresh.page.close();
    // Two tabs on the menu, each with the folder as it was, then each changing it its own way.
    for (let i = 0; i < 2; i++) {
      const page = await context.newPage();
      await page.goto(address(session.origin, ['--frames=100000']));
      await page.waitForFunction('window.Module && window.Module.calledRun && window.Module.ferroluneFrames > 5');
      tabs.push(page);
    }
    const change = (page, mark, size, own) => page.evaluate((m, n, o) => {
      FS.writeFile('/data/save.dat', new Uint8Array(n).fill(m.charCodeAt(0)));
      FS.writeFile(`/data/${o}`, m);
    }, mark, size, own);
    await change(tabs[0], 'a', 200000, 'only-a.txt');
    await change(tabs[1], 'b', 150000, 'only-b.txt');
    const folders = [await tabFolder(tabs[0]), await tabFolder(tabs[1])];
    assert.notDeepEqual(folders[0], folders[1]);

    // Both at once: whichever stores last is kept, with nothing of the other.
    await Promise.all(tabs.map((t) => t.evaluate(() => window.ferroluneStore())));
    const both = await storedFolder(tabs[0]);
    assert.ok(folders.some((f) => isDeepStrictEqual(both, f)),
              JSON.stringify({ both, folders }, null, 1));

    // One after the other: the second wins, and the first's own file is gone from the store.
    await tabs[0].evaluate(() => window.ferroluneStore());
    await tabs[0].evaluate(() => FS.utime('/data/save.dat', Date.now(), Date.now()));
    await tabs[0].evaluate(() => window.ferroluneStore());
    await tabs[1].evaluate(() => FS.utime('/data/save.dat', Date.now() + 1000, Date.now() + 1000));
    await tabs[1].evaluate(() => window.ferroluneStore());
    assert.deepEqual(await storedFolder(tabs[0]), folders[1]);

    // A tab that changed nothing since it last stored writes nothing when it is hidden or closed.
    await tabs[0].close({ runBeforeUnload: true });
    tabs.shift();
    assert.deepEqual(await storedFolder(tabs[0]), folders[1]);

    const later = await run(session, ['--frames=5'], { context });
    assert.equal(await fileBytes(later.page, '/data/only-a.txt'), null);
    assert.deepEqual(await fileBytes(later.page, '/data/only-b.txt'), Array.from(Buffer.from('b')));
    await later.page.close();
  } finally {
    for (const t of tabs) await t.close();
    await context.close();
  }
});
