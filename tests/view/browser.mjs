// Opens pages of veltrane view in a headless Chromium, for the browser tests: the
// browser found on PATH (chromium, chromium-browser, google-chrome) or named by
// VELTRANE_CHROMIUM, driven by playwright-core from tools/view/node_modules (it
// downloads no browser). One browser per test file; a fresh page for each test.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {delimiter, join} from 'node:path';
import {pathToFileURL} from 'node:url';

const require = createRequire(import.meta.url);

export function findChromium() {
  if (process.env.VELTRANE_CHROMIUM) return process.env.VELTRANE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  return null;
}

export async function launch(modules) {
  const {chromium} = require(join(modules, 'playwright-core'));
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium on PATH; set VELTRANE_CHROMIUM');
  const profile = mkdtempSync(join(tmpdir(), 'veltrane-view-'));
  // Chromium's sandbox does not start as root; everyone else keeps it.
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    chromiumSandbox: !root,
    viewport: {width: 1000, height: 700},
    deviceScaleFactor: 1,
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
           '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader'],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A page opened from disk and drawn; errors of the page fail the test.
export async function open(browser, file) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(pathToFileURL(file).href);
  await page.evaluate(() => window.veltraneView.ready);
  page.errors = errors;
  return page;
}

// Runs veltrane; its stdout.
export function veltrane(...args) {
  return execFileSync(process.env.VELTRANE, args, {encoding: 'utf8', maxBuffer: 1 << 30});
}
