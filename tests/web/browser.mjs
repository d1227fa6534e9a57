// Debian's Chromium, headless, driven over its DevTools protocol by the pinned puppeteer-core. Nothing is
// downloaded: the browser is the system's, its profile a fresh empty folder, its background services off.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.VELTRINO_CHROMIUM || '/usr/bin/chromium';

// A phone held upright: 390x844 CSS pixels at three device pixels each, with touch.
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'veltrino-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--enable-unsafe-swiftshader',
  ];
  // Chromium's sandbox refuses to start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args, defaultViewport: null,
                                           userDataDir: profile, protocolTimeout: 120000 });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A page in a phone's viewport whose console and errors are collected, for the failure message.
export async function phonePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const console = [];
  page.on('console', (message) => console.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => console.push(`pageerror: ${error.message}`));
  page.on('requestfailed', (request) => console.push(`requestfailed: ${request.url()} ${request.failure()?.errorText}`));
  return { page, console };
}
