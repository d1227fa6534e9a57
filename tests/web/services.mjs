// Our programs on free loopback ports for the browser tests: each prints "... listening on URL" once
// it accepts requests, and is stopped with SIGTERM when the test ends.
import { spawn } from 'node:child_process';
import { copyFileSync, linkSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createServer } from 'node:net';
import { createInterface } from 'node:readline';

// Starts BINARY with ARGS plus --listen (any free loopback port unless told) and resolves to
// {url, process, log} once it listens.
export function startProgram(binary, args, { timeoutMs = 60000, env = process.env, listen = '127.0.0.1:0' } = {}) {
  const child = spawn(binary, ['--listen', listen, ...args], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  createInterface({ input: child.stderr }).on('line', (line) => log.push(line));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`${binary} did not say it listens within ${timeoutMs} ms:\n${log.join('\n')}`));
    }, timeoutMs);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${binary} ended (${code}) before it listened:\n${log.join('\n')}`));
    });
    createInterface({ input: child.stdout }).on('line', (line) => {
      const found = / listening on (http:\/\/\S+)/.exec(line);
      if (!found) return;
      clearTimeout(timer);
      resolve({ url: found[1], process: child, log });
    });
  });
}

// SIGTERM, then waits for the end (SIGKILL after a bound, so a stuck program cannot hang the test).
export async function stopProgram(program) {
  if (!program || program.process.exitCode !== null) return;
  const ended = new Promise((resolve) => program.process.once('exit', resolve));
  program.process.kill('SIGTERM');
  const timer = setTimeout(() => program.process.kill('SIGKILL'), 15000);
  await ended;
  clearTimeout(timer);
}

// A loopback port free a moment ago, for a program whose address another must know before it starts.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The built page in FOLDER with a settings.json of its own (where the page reads its Graph service and
// the like): its files linked, or copied across file systems, never changed where they were built.
export function pageWithSettings(page, folder, settings) {
  mkdirSync(folder, { recursive: true });
  for (const name of readdirSync(page)) {
    if (name === 'settings.json') continue;
    try {
      linkSync(join(page, name), join(folder, name));
    } catch {
      copyFileSync(join(page, name), join(folder, name));
    }
  }
  writeFileSync(join(folder, 'settings.json'), `${JSON.stringify(settings)}\n`);
  return folder;
}
