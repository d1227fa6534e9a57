// The web game's figures, printed, never judged: what the first screen downloads (compressed, as
// sent), how soon it shows on loopback and on a phone's link (9 Mbit/s, the CPU slowed four times),
// and what a board frame with its effects costs the page at that slowdown, with the frame rate.
//   node bench/web/web_bench.mjs [--build build/dev] [--page build/web/page] [--runs N] [--shots DIR]
// Starts its own game service serving the page, and a Graph service, on free loopback ports; drives
// Debian's Chromium headless with the browser tests' driver (npm ci --prefix tests/web).
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import { launchBrowser, phone } from '../../tests/web/browser.mjs';
import { playScript, readScript, scriptOf } from '../../tests/web/play_script.mjs';
import { freePort, pageWithSettings, startProgram, stopProgram } from '../../tests/web/services.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const { values: options } = parseArgs({
  options: {
    build: { type: 'string', default: join(root, 'build/dev') },
    page: { type: 'string', default: join(root, 'build/web/page') },
    runs: { type: 'string', default: '5' },
    shots: { type: 'string' },  // keeps the screens the board's run passed through
  },
});
const runs = Number(options.runs);
const phoneLink = { offline: false, latency: 20, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// The moment (ms after the navigation began) the game first shows a screen, seen from inside the page,
// and the files it had by then (what the page fetches after that, the sounds, is not the first screen's).
const firstScreenWatch = () => {
  const look = () => {
    if (window.veltrinoProbe && window.veltrinoProbe.screen()) {
      const now = performance.now();
      window.firstScreenFiles = [location.href, ...performance.getEntriesByType('resource')
        .filter((entry) => entry.responseEnd > 0 && entry.responseEnd <= now).map((entry) => entry.name)];
      window.firstScreenAt = now;
    } else {
      requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
};

async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  return { context, page, cdp };
}

// One cold load to the first screen: its time and what came over the wire.
async function firstScreen(browser, url, { link, cpu }) {
  const { context, page, cdp } = await freshPage(browser);
  if (link) await cdp.send('Network.emulateNetworkConditions', link);
  if (cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  const files = new Map();
  cdp.on('Network.responseReceived', ({ requestId, response }) => files.set(requestId, { url: response.url, wire: 0, size: 0 }));
  cdp.on('Network.dataReceived', ({ requestId, dataLength }) => { if (files.has(requestId)) files.get(requestId).size += dataLength; });
  cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => { if (files.has(requestId)) files.get(requestId).wire = encodedDataLength; });
  await page.evaluateOnNewDocument(firstScreenWatch);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  await page.waitForFunction(() => window.firstScreenAt !== undefined, { timeout: 120000, polling: 100 });
  const { ms, had } = await page.evaluate(() => ({ ms: window.firstScreenAt, had: window.firstScreenFiles }));
  await context.close();
  return { ms, files: [...files.values()].filter((file) => had.includes(file.url)) };
}

// A board with the fire beats on and a finger recording a beat, at four times slower CPU: the CPU each animation frame takes in the
// page (the browser's own trace of the game's step, in thread time) and the frames shown per second.
async function boardFrames(browser, url, shots) {
  const accounts = (name) => scriptOf(readScript(join(root, 'tests/e2e/scripts/email-player.txt'))
    .map((step) => step.raw).join('\n').replaceAll('maren', name), 'opening');
  // The opponent first, so the player can find it by username.
  const { context: other, page: otherPage } = await freshPage(browser);
  await otherPage.goto(url);
  await playScript(otherPage, scriptOf(readScript(join(root, 'tests/e2e/scripts/email-player.txt'))
    .slice(0, 17).map((step) => step.raw).join('\n').replaceAll('maren', 'bruno'), 'opponent'), { shots });
  await other.close();

  const { context, page, cdp } = await freshPage(browser);
  await page.goto(url);
  try {
    await playScript(page, accounts('benchp'), { shots });
  } catch (error) {
    await page.screenshot({ path: join(shots, 'failed.png') });
    throw error;
  }
  await playScript(page, scriptOf(['tapon ItemBtn_FireBeats', 'waitfor startBtn2 5', 'tapon startBtn2',
                                   'waitfor GameBoard 30', 'waitfor confirmBtn 30'].join('\n'), 'board'), { shots });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  // A finger holds a pad through the sampled frames: the beat being recorded glows and burns.
  const pad = await page.evaluate(() => window.veltrinoProbe.stageToPage(270, 560));
  await page.touchscreen.touchStart(pad.x, pad.y);
  const frames = await page.evaluate(() => new Promise((done) => {
    const stamps = [];
    const tick = (now) => {
      stamps.push(now);
      if (now - stamps[0] < 4000) requestAnimationFrame(tick); else done(stamps);
    };
    requestAnimationFrame(tick);
  }));
  await page.touchscreen.touchEnd();
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.screenshot({ path: join(shots, 'bench-board.png') });
  await context.close();
  // The game's step of each frame: emscripten's main loop runner, as the browser's trace times it.
  const cpu = trace.traceEvents.filter((e) => e.name === 'FunctionCall' && e.dur !== undefined &&
                                              e.args?.data?.functionName === 'Browser_mainLoop_runner')
    .map((e) => (e.tdur ?? e.dur) / 1000);
  const seconds = (frames.at(-1) - frames[0]) / 1000;
  return { cpu, fps: (frames.length - 1) / seconds };
}

const data = mkdtempSync(join(tmpdir(), 'veltrino-web-bench-'));
const port = await freePort();
const graph = await startProgram(join(options.build, 'graph/veltrino-graph'), ['--web-origin', `http://127.0.0.1:${port}`]);
const service = await startProgram(join(options.build, 'server/veltrino-server'),
  ['--db', `sqlite:${join(data, 'veltrino.sqlite')}`, '--web-root',
   pageWithSettings(options.page, join(data, 'page'), { graphBase: `${graph.url}/` }), '--graph-base', `${graph.url}/`,
   '--billing-sandbox-key', join(data, 'billing-sandbox.key')],
  { listen: `127.0.0.1:${port}` });
const browser = await launchBrowser();
const url = `${service.url}/`;
try {
  // The service compresses each file at its first request: one load warms it, as any first visitor does.
  await firstScreen(browser.browser, url, {});
  const loopback = [];
  let files = [];
  for (let i = 0; i < runs; ++i) {
    const run = await firstScreen(browser.browser, url, {});
    loopback.push(run.ms);
    files = run.files;
  }
  console.log('first screen download (as sent, compressed where the type allows):');
  let wire = 0;
  let size = 0;
  for (const file of files) {
    wire += file.wire;
    size += file.size;
    console.log(`  ${new URL(file.url).pathname.padEnd(22)} ${mb(file.wire).padStart(6)} MB sent, ${mb(file.size).padStart(6)} MB`);
  }
  console.log(`  total                  ${mb(wire).padStart(6)} MB sent, ${mb(size).padStart(6)} MB (goal: at most 4 MB sent)`);
  console.log(`first screen on loopback: median ${median(loopback).toFixed(0)} ms of ${runs} cold loads ` +
              `(${loopback.map((ms) => ms.toFixed(0)).join(', ')}; goal: at most 1500 ms)`);
  const slow = [];
  for (let i = 0; i < Math.max(1, Math.ceil(runs / 2)); ++i) slow.push((await firstScreen(browser.browser, url, { link: phoneLink, cpu: 4 })).ms);
  console.log(`first screen at 9 Mbit/s, CPU 4x slower: median ${median(slow).toFixed(0)} ms ` +
              `(${slow.map((ms) => ms.toFixed(0)).join(', ')}; goal: at most 5000 ms)`);
  const board = await boardFrames(browser.browser, url, options.shots ?? data);
  console.log(`board frame recording a fire beat, CPU 4x slower: p50 ${percentile(board.cpu, 0.5).toFixed(2)} ms, ` +
              `p95 ${percentile(board.cpu, 0.95).toFixed(2)} ms of CPU over ${board.cpu.length} frames ` +
              `(goal: p95 at most 4 ms); ${board.fps.toFixed(1)} frames/s (goal: a steady 60)`);
} finally {
  await browser.close();
  await stopProgram(service);
  await stopProgram(graph);
  rmSync(data, { recursive: true, force: true });
}
