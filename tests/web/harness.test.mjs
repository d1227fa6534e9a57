// The browser harness against a small stand-in page served by the real service: a phone-sized page
// with touch at three device pixels per CSS pixel, a finger's tap landing where it was aimed, the
// gateway reached on the page's own origin, and a screenshot whose pixels show the tap.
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
