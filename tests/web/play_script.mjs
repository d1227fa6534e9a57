// Plays a play script (the language of `veltrino --script`, README "Driving the game with a script")
// in the web page as a player would: the page's probe says what is shown and where, and every tap,
// hold and text goes in through the browser's own touch and keyboard events.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const pollMs = 50;

function parse(text, file) {
  return text.split('\n').map((raw, index) => ({ raw: raw.trim(), line: index + 1, file }))
    .filter(({ raw }) => raw !== '' && !raw.startsWith('#'))
    .map((step) => {
      const [verb, ...rest] = step.raw.split(/\s+/);
      return { ...step, verb, args: rest, rest: step.raw.slice(verb.length).trim() };
    });
}

export function readScript(file) {
  return parse(readFileSync(file, 'utf8'), file);
}

export function scriptOf(text, name = 'script') {
  return parse(text, name);
}

// The probe's answer, or null while the game has not made its probe yet.
async function probe(page, call, ...args) {
  return page.evaluate((name, values) => {
    const probeObject = window.veltrinoProbe;
    return probeObject ? probeObject[name](...values) : null;
  }, call, args);
}

async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what} within ${seconds} s`);
    await new Promise((resolve) => setTimeout(resolve, pollMs));
  }
}

function middle(box) {
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function hold(page, from, to, seconds) {
  const steps = Math.max(1, Math.round(seconds * 60));
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await new Promise((resolve) => setTimeout(resolve, (seconds * 1000) / steps));
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
  }
  await page.touchscreen.touchEnd();
}

async function run(page, step, shots) {
  const [first, second] = step.args;
  switch (step.verb) {
    case 'wait':
      return new Promise((resolve) => setTimeout(resolve, Number(first) * 1000));
    case 'waitscreen':
      return until(`the screen ${first} was not shown`, Number(second),
                   async () => (await probe(page, 'screen')) === first);
    case 'waitfor':
      return until(`${first} was not shown`, Number(second), async () => Boolean(await probe(page, 'find', first)));
    case 'waittext': {
      const text = step.rest.split(/\s+/).slice(2).join(' ');
      return until(`${first} did not read "${text}"`, Number(second),
                   async () => (await probe(page, 'find', first))?.text === text);
    }
    case 'tapon': {
      const box = await probe(page, 'find', first);
      if (!box) throw new Error(`nothing named ${first} is shown`);
      // A finger rests a moment, so the touch's start and end reach the game in frames of their own
      // even when the page runs slowly.
      const at = middle(box);
      return hold(page, at, at, 0.05);
    }
    case 'drag': {
      const [x1, y1, x2, y2, seconds] = step.args.map(Number);
      const from = await probe(page, 'stageToPage', x1, y1);
      const to = await probe(page, 'stageToPage', x2, y2);
      return hold(page, from, to, seconds);
    }
    case 'type':
      // As a player does: once the phone's keyboard is up, that is once the page has focused its text input.
      await until('no text input took the keyboard', 5, () => page.evaluate(() =>
        ['INPUT', 'TEXTAREA'].includes(document.activeElement?.tagName)));
      return page.keyboard.type(step.rest);
    case 'screenshot':
      return page.screenshot({ path: join(shots, first), type: 'png' });
    default:
      throw new Error(`the browser does not play "${step.verb}"`);
  }
}

// Plays every step; a step that cannot be done throws with the file and line.
export async function playScript(page, steps, { shots = '.', log = () => {} } = {}) {
  for (const step of steps) {
    try {
      log(`${step.file}:${step.line}: ${step.raw}`);
      await run(page, step, shots);
    } catch (error) {
      const screen = await probe(page, 'screen').catch(() => null);
      throw new Error(`${step.file}: line ${step.line}: ${error.message} (showing: ${screen ?? 'nothing yet'})`);
    }
  }
}
