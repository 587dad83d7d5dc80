// The game in a browser page: its command line, the first frame, input reaching the game and
// levels won by the autopilot.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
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
  const r = await run(session, ['--frames=240'], {
    during: async (page) => {
      await page.waitForFunction('window.Module.ferroluneFrames > 30', { polling: 50 });
      await page.mouse.click(640, 510);
    },
  });
  assert.equal(r.exit, 0, r.log.join('\n'));
  assert.deepEqual(r.errors, []);
  assert.equal(r.report.window, 'LevelSelect');
  await r.page.close();
});

test('a tap on Play opens the level select on a phone held sideways', async () => {
  const r = await run(session, ['--frames=240'], {
    viewport: { width: 844, height: 390 }, touch: true,
    during: async (page) => {
      await page.waitForFunction('window.Module.ferroluneFrames > 30', { polling: 50 });
      await page.touchscreen.tap(422, 264);
    },
  });
  assert.equal(r.exit, 0, r.log.join('\n'));
  assert.equal(r.report.window, 'LevelSelect');
  await r.page.close();
});

test('held ArrowUp rolls the ball into Level 1\'s first gems', async () => {
  const r = await run(session, ['--level=1', '--frames=420'], {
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

const levels = (process.env.WEB_LEVELS || '1,10,12').split(',').map(Number);
describe('levels won by the autopilot in the page', () => {
  for (const level of levels) {
    test(`Level ${level}`, async () => {
      const r = await run(session, [`--level=${level}`, '--autopilot', '--fixed-dt=0.0166667', '--frames=20000']);
      assert.equal(r.exit, 0, r.log.join('\n'));
      assert.deepEqual(r.errors, []);
      assert.equal(r.report.result, 'won', JSON.stringify(r.report));
      await r.page.close();
    });
  }
});
