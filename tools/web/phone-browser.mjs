// Headless Chromium dressed as a phone, for the browser test: a 390 x 844 CSS-pixel screen at
// device scale 3 with touch, WebGL 2 in software (SwiftShader), and a record of every console
// error and uncaught page error. Uses Debian's Chromium through playwright-core (no browser
// download of its own).
import { chromium } from 'playwright-core';

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };

const CHROMIUM_CANDIDATES = ['/usr/bin/chromium', '/usr/bin/chromium-browser'];

export async function launchPhone({ executablePath } = {}) {
  const { existsSync } = await import('node:fs');
  const path = executablePath ?? CHROMIUM_CANDIDATES.find((p) => existsSync(p));
  if (!path) throw new Error('Chromium not found: run tools/install-web-deps');
  const browser = await chromium.launch({
    executablePath: path,
    // SwiftShader gives WebGL 2 with no GPU; recent Chromium wants it asked for explicitly.
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
  // One seed for every page of the test, so the levels it plays are the same each run.
  await context.addInitScript(() => { globalThis.huehaulerSeed = 7; });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  const cdp = await context.newCDPSession(page);
  return { browser, context, page, cdp, errors };
}

// Polls `probe` in the page until `accept(value)` holds; the last value on time-out is in the error.
export async function waitFor(page, probe, accept, { timeout = 30000, interval = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let value;
  for (;;) {
    value = await page.evaluate(probe);
    if (accept(value)) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last: ${JSON.stringify(value)}`);
    await new Promise((r) => setTimeout(r, interval));
  }
}

// One finger put down at `from`, moved in `steps` even steps to `to`, lifted. Points in CSS
// pixels of the page. `afterEach` (async) runs after the press and every move, so a caller can
// let the game draw frames in between however slowly it renders.
export async function touchDrag(cdp, from, to, { steps = 10, afterEach = async () => {} } = {}) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await afterEach();
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    const at = { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await afterEach();
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// How many distinct colours a screenshot of the page shows (sampled on a grid of about 64 x 64
// points), decoded by the page itself so the test needs no image library.
export async function distinctColours(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    const stepX = Math.max(1, Math.floor(image.width / 64));
    const stepY = Math.max(1, Math.floor(image.height / 64));
    for (let y = 0; y < image.height; y += stepY)
      for (let x = 0; x < image.width; x += stepX) {
        const i = 4 * (y * image.width + x);
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
    return colours.size;
  }, png);
}

// Makes the page believe it was hidden (a tab switch, the phone's home button) or shown again,
// as the browser would tell it. Headless pages are never hidden on their own.
export async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

export async function hideAndShowPage(page) {
  await setPageHidden(page, true);
  await setPageHidden(page, false);
}

// The colours of a screenshot of the page at the given points (CSS pixels), as [r, g, b].
export async function screenshotColours(page, points) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ data, at }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    return at.map((p) => Array.from(g.getImageData(Math.floor(p.x * scale), Math.floor(p.y * scale), 1, 1).data.slice(0, 3)));
  }, { data: png, at: points });
}
