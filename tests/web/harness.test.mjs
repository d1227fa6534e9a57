// The browser harness against a small stand-in page served by the real service: a phone-sized page
// with touch at three device pixels per CSS pixel, a finger's tap landing where it was aimed, the
// gateway reached on the page's own origin, a screenshot whose pixels show the tap, and a play script
// played in the page through its probe with the browser's own touch and keyboard.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

// Exit code 77 tells ctest the check was skipped.
if (!existsSync(new URL('./node_modules/puppeteer-core', import.meta.url))) {
  console.log('browser harness skipped: puppeteer-core is not installed (npm ci --prefix tests/web)');
  process.exit(77);
}
const serverBinary = process.env.VELTRINO_SERVER;
if (!serverBinary) throw new Error('VELTRINO_SERVER must name the veltrino-server binary');

const { launchBrowser, phone, phonePage } = await import('./browser.mjs');
const { startProgram, stopProgram } = await import('./services.mjs');
const { PNG } = await import('./png.mjs');
const { playScript, scriptOf } = await import('./play_script.mjs');

const data = mkdtempSync(join(tmpdir(), 'veltrino-harness-'));
let service;
let browser;
before(async () => {
  const page = fileURLToPath(new URL('./fixtures/trivial', import.meta.url));
  service = await startProgram(serverBinary, ['--db', `sqlite:${join(data, 'veltrino.sqlite')}`, '--web-root', page]);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await stopProgram(service);
  rmSync(data, { recursive: true, force: true });
});

test('a phone-sized page takes a finger and reaches the gateway on its own origin', async () => {
  const { page, console } = await phonePage(browser.browser);
  await page.goto(`${service.url}/`, { waitUntil: 'load' });
  const shape = await page.evaluate(() => ({
    width: innerWidth, height: innerHeight, ratio: devicePixelRatio, touch: 'ontouchstart' in window,
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
  }));
  assert.deepEqual(shape, { width: phone.width, height: phone.height, ratio: 3, touch: true,
                            canvas: [phone.width * 3, phone.height * 3] }, console.join('\n'));

  await page.touchscreen.tap(100, 200);
  assert.deepEqual(await page.evaluate(() => window.touches), [{ x: 100, y: 200 }]);

  const gateway = await page.evaluate(() => window.gateway);
  assert.equal(gateway.status, 400, 'the gateway answered the page itself, no CORS in the way');
  assert.match(gateway.text, /bad remoting packet/);

  const shot = PNG.read(await page.screenshot({ type: 'png' }));
  assert.equal(shot.width, phone.width * 3);
  assert.deepEqual(shot.pixel(100 * 3, 200 * 3), [255, 128, 0], 'the tap is drawn where the finger was');
  assert.deepEqual(shot.pixel(300 * 3, 600 * 3), [0, 0, 0]);
});

test('a play script taps named objects, types into the field with the keyboard and holds at stage points', async () => {
  const { page } = await phonePage(browser.browser);
  await page.goto(`${service.url}/`, { waitUntil: 'load' });
  await playScript(page, scriptOf([
    'waitscreen HarnessScreen 5', 'waitfor okBtn 5', 'tapon okBtn', 'waittext status 5 tapped',
    'tapon nameField', 'type maren tide', 'waittext status 5 maren tide', 'drag 360 592 360 592 0.05',
  ].join('\n'), 'harness'));
  const touches = await page.evaluate(() => window.touches);
  assert.equal(touches.length, 3);
  // The button's middle (180, 160 on the stage) and the stage's middle, in CSS pixels of the fitted stage.
  const scale = phone.width / 720;
  const top = (phone.height - 1184 * scale) / 2;
  assert.deepEqual(touches.map(({ x, y }) => [Math.round(x), Math.round(y)]),
                   [[Math.round(180 * scale), Math.round(top + 160 * scale)], [Math.round(360 * scale), Math.round(top + 350 * scale)],
                    [Math.round(360 * scale), Math.round(top + 592 * scale)]]);
  await assert.rejects(playScript(page, scriptOf('waitfor missingBtn 0.2', 'harness')),
                       /harness: line 1: missingBtn was not shown within 0.2 s \(showing: HarnessScreen\)/);
});
