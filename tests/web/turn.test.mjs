// A turn each way between the web game in headless Chromium and the desktop game, on the real game
// service serving the page: the page's player (a phone's viewport, touch, the phone's keyboard)
// creates an e-mail account, starts a game against the desktop player by username and sends the
// first turn; the desktop program (offscreen, driven by its play script) hears of it by push,
// replays the beat and answers; the page hears of the answer by push. And a Facebook sign-in on the
// page: off to the Graph service's sign-in page and back to the game's page, signed in.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createWriteStream, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

// Exit code 77 tells ctest the check was skipped.
const page = process.env.VELTRINO_WEB_PAGE;
if (!existsSync(new URL('./node_modules/puppeteer-core', import.meta.url))) {
  console.log('browser turn skipped: puppeteer-core is not installed (npm ci --prefix tests/web)');
  process.exit(77);
}
if (!page || !existsSync(join(page, 'index.html'))) {
  console.log(`browser turn skipped: no built page in ${page} (cmake --build --preset web --target veltrino_page)`);
  process.exit(77);
}
for (const name of ['VELTRINO_SERVER', 'VELTRINO_GRAPH', 'VELTRINO_GAME', 'VELTRINO_WEB_SHOTS']) {
  if (!process.env[name]) throw new Error(`${name} must be set`);
}

const { launchBrowser, phonePage } = await import('./browser.mjs');
const { freePort, pageWithSettings, startProgram, stopProgram } = await import('./services.mjs');
const { playScript, readScript, scriptOf } = await import('./play_script.mjs');

const here = fileURLToPath(new URL('.', import.meta.url));
const shots = process.env.VELTRINO_WEB_SHOTS;
rmSync(shots, { recursive: true, force: true });
mkdirSync(shots, { recursive: true });
const data = mkdtempSync(join(tmpdir(), 'veltrino-browser-turn-'));
let graph;
let service;
let browser;
let desktop;

before(async () => {
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}`;
  graph = await startProgram(process.env.VELTRINO_GRAPH, ['--web-origin', origin]);
  // The page reads its Graph service from the settings.json beside it.
  const served = pageWithSettings(page, join(data, 'page'), { graphBase: `${graph.url}/` });
  service = await startProgram(process.env.VELTRINO_SERVER, [
    '--db', `sqlite:${join(data, 'veltrino.sqlite')}`, '--web-root', served, '--graph-base', `${graph.url}/`,
    '--push-hold', '5', '--billing-sandbox-key', join(data, 'billing-sandbox.key')], { listen: `127.0.0.1:${port}` });
  browser = await launchBrowser();
});

after(async () => {
  if (desktop && desktop.exitCode === null) desktop.kill('SIGKILL');
  await browser?.close();
  await stopProgram(service);
  await stopProgram(graph);
  rmSync(data, { recursive: true, force: true });
});

// Resolves once FILE exists in the shots folder; rejects when the desktop program ends first.
function desktopShows(file, seconds) {
  return new Promise((resolve, reject) => {
    const end = Date.now() + seconds * 1000;
    const look = () => {
      if (existsSync(join(shots, file))) return resolve();
      if (desktop.exitCode !== null) return reject(new Error(`the desktop game ended (${desktop.exitCode}) before ${file}; see ${shots}/desktop.log`));
      if (Date.now() > end) return reject(new Error(`the desktop game showed no ${file} within ${seconds} s`));
      setTimeout(look, 100);
    };
    look();
  });
}

function desktopEnds(seconds) {
  if (desktop.exitCode !== null) return Promise.resolve(desktop.exitCode);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the desktop game did not end within ${seconds} s`)), seconds * 1000);
    desktop.once('exit', (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

test('the page sends a turn and the desktop game answers it', { timeout: 540000 }, async () => {
  const log = createWriteStream(join(shots, 'desktop.log'));
  desktop = spawn(process.env.VELTRINO_GAME, [
    '--offscreen', '--profile-dir', join(data, 'desktop-profile'), '--script', join(here, 'scripts/desktop-replier.txt'),
    '--seed', '7', '--gateway', `${service.url}/serverService/gateway.php/`, '--graph-base', `${graph.url}/`],
  { cwd: shots, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'pipe'] });
  desktop.stdout.pipe(log);
  desktop.stderr.pipe(log);
  await desktopShows('desktop-ready.png', 180);

  const { page: tab, console } = await phonePage(browser.browser);
  await tab.goto(`${service.url}/`, { waitUntil: 'load' });
  const steps = [...readScript(join(here, '../e2e/scripts/email-player.txt')), ...readScript(join(here, 'scripts/page-turn.txt'))];
  try {
    await playScript(tab, steps, { shots });
  } catch (error) {
    await tab.screenshot({ path: join(shots, 'page-failed.png') }).catch(() => {});
    throw new Error(`${error.message}\nthe page's console:\n${console.slice(-30).join('\n')}`);
  }
  assert.equal(await desktopEnds(60), 0, `the desktop game failed; see ${shots}/desktop.log`);
  assert.ok(existsSync(join(shots, 'desktop-turn-sent.png')));
});

test('a Facebook sign-in leaves the page for the Graph service and comes back signed in', { timeout: 240000 }, async () => {
  const { page: tab, console } = await phonePage(browser.browser);
  await tab.goto(`${service.url}/`, { waitUntil: 'load' });
  try {
    await playScript(tab, scriptOf(['waitfor InitScreen 60', 'waitfor facebookConnectBtn 30', 'wait 1.5',
                                    'tapon facebookConnectBtn'].join('\n'), 'facebook'), { shots });
    await tab.waitForSelector('input[name=login]', { timeout: 60000 });
    assert.ok(tab.url().startsWith(`${graph.url}/dialog/oauth?`), tab.url());
    await tab.screenshot({ path: join(shots, 'page-facebook-sign-in.png') });
    await tab.type('input[name=login]', 'ada');
    await tab.type('input[name=password]', 'veltrino');
    await Promise.all([tab.waitForNavigation({ timeout: 60000 }), tab.click('button[value=login]')]);
    assert.ok(tab.url().startsWith(`${service.url}/`), `back on the game's page: ${tab.url()}`);
    // The username the service gave the new account, told once.
    await playScript(tab, scriptOf(['waitfor IndexScreen 60', 'waitfor alertButton1 30',
                                    'screenshot page-facebook-signed-in.png', 'tapon alertButton1'].join('\n'),
                                   'facebook'), { shots });
  } catch (error) {
    await tab.screenshot({ path: join(shots, 'page-facebook-failed.png') }).catch(() => {});
    throw new Error(`${error.message}\nthe page's console:\n${console.slice(-30).join('\n')}`);
  }
  assert.doesNotMatch(tab.url(), /code=/, 'the page forgets the sign-in code once it is used');
});
