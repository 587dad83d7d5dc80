// The game in a browser page: its command line, the first frame, input reaching the game and
// levels won by the autopilot.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openBrowser, run } from './harness.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

describe('the command line from the address', () => {
  const cases = [
    { args: ['--frames=5'], exit: 0 },
    { args: ['--bogus'], exit: 2, line: /--bogus/ },
    { args: ['--level=99', '--frames=30'], exit: 2, line: /99/ },
    { args: ['--scene=/assets/build.json', '--frames=30'], exit: 1, line: /build\.json/ },
  ];
  for (const c of cases) {
    test(`${c.args.join(' ')} ends with status ${c.exit}`, async () => {
      const r = await run(session, c.args);
      assert.equal(r.exit, c.exit, r.log.join('\n'));
      assert.deepEqual(r.errors, []);
      if (c.line) assert.ok(r.log.some((l) => c.line.test(l)), `no line naming it in:\n${r.log.join('\n')}`);
      assert.equal(r.shown, c.exit === 0 ? 'You can close this tab' : `Ferrolune stopped (status ${c.exit})`);
      await r.page.close();
    });
  }
});

test('the menu draws its first frame and a click on Play opens the level select', async () => {
  const r = await run(session, ['--frames=360', '--fixed-dt=0.0166667'], {
    during: async (page) => {
      // Two seconds of the game's time: the menu has slid in.
      await page.waitForFunction('window.Module.ferroluneFrames > 120', { polling: 50 });
      await page.mouse.click(640, 510);
    },
  });
  assert.equal(r.exit, 0, r.log.join('\n'));
  assert.deepEqual(r.errors, []);
  assert.equal(r.report.window, 'LevelSelect');
  await r.page.close();
});

test('a tap on Play opens the level select on a phone held sideways', async () => {
  const r = await run(session, ['--frames=360', '--fixed-dt=0.0166667'], {
    viewport: { width: 844, height: 390 }, touch: true,
    during: async (page) => {
      await page.waitForFunction('window.Module.ferroluneFrames > 120', { polling: 50 });
      await page.touchscreen.tap(422, 264);
    },
  });
  assert.equal(r.exit, 0, r.log.join('\n'));
  assert.equal(r.report.window, 'LevelSelect');
  await r.page.close();
});

test('held ArrowUp rolls the ball into Level 1\'s first gems', async () => {
  const r = await run(session, ['--level=1', '--frames=420', '--fixed-dt=0.0166667'], {
    during: async (page) => {
      await page.waitForFunction('window.Module.ferroluneFrames > 60', { polling: 50 });
      await page.keyboard.down('ArrowUp');
      await page.waitForFunction('window.ferroluneExit !== undefined || window.Module.ferroluneFrames > 400', { polling: 50 });
      await page.keyboard.up('ArrowUp');
    },
  });
  assert.equal(r.exit, 0, r.log.join('\n'));
  assert.ok(r.report.points > 0, JSON.stringify(r.report));
  await r.page.close();
});

test('F12 hands the screenshot to the browser as a PNG download', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'ferrolune-download-'));
  const cdp = await session.browser.target().createCDPSession();
  try {
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
    let name = '';
    const finished = new Promise((resolve) => {
      cdp.on('Browser.downloadWillBegin', (e) => { name = e.suggestedFilename; });
      cdp.on('Browser.downloadProgress', (e) => { if (e.state !== 'inProgress') resolve(e.state); });
    });
    const r = await run(session, ['--frames=300', '--fixed-dt=0.0166667'], {
      during: async (page) => {
        await page.waitForFunction('window.Module.ferroluneFrames > 60', { polling: 50 });
        await page.keyboard.press('F12');
        const waited = new Promise((resolve) => setTimeout(() => resolve('no download within 60 s'), 60000));
        assert.equal(await Promise.race([finished, waited]), 'completed');
      },
    });
    assert.equal(r.exit, 0, r.log.join('\n'));
    assert.deepEqual(r.errors, []);
    assert.match(name, /^screenshot-\d{8}-\d{6}(-\d+)?\.png$/);
    assert.deepEqual(readdirSync(folder), [name]);
    const png = readFileSync(join(folder, name));
    assert.deepEqual([...png.subarray(1, 4)], [...Buffer.from('PNG')]);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1280, 720]);
    await r.page.close();
  } finally {
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'default' });
    await cdp.detach();
    rmSync(folder, { recursive: true, force: true });
  }
});

const levels = (process.env.WEB_LEVELS || '1,10,12').split(',').map(Number);
describe('levels won by the autopilot in the page', () => {
  for (const level of levels) {
    test(`Level ${level}`, async () => {
      // The longest levels take minutes of SwiftShader's time on a busy machine.
      const r = await run(session, [`--level=${level}`, '--autopilot', '--fixed-dt=0.0166667', '--frames=20000'],
                          { timeout: 420000 });
      assert.equal(r.exit, 0, r.log.join('\n'));
      assert.deepEqual(r.errors, []);
      assert.equal(r.report.result, 'won', JSON.stringify(r.report));
      await r.page.close();
    });
  }
});
