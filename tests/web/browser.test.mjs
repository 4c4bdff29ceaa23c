// The browser build played in headless Chromium as a phone (390 x 844, device scale 3, touch):
// served from the build folder on 127.0.0.1 like `make serve-web` does, driven with real touch
// events, and read back through the page's test hook (web/test-hook.js).
//
//   HUEHAULER_WEB_DIR=build-web node --test tests/web/browser.test.mjs   (make test-web)
//
// The checks run in order on one page, each building on the one before, as a player would go.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { resolve } from 'node:path';

import { distinctColours, hideAndShowPage, launchPhone, PHONE, touchDrag, waitFor } from '../../tools/web/phone-browser.mjs';
import { startServer } from '../../tools/web/serve.mjs';

const webDir = resolve(process.env.HUEHAULER_WEB_DIR ?? 'build-web');
let server;
let phone;
let url;

const state = () => window.huehauler && window.huehauler.state();
const centre = (rect) => ({ x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 });

async function element(path) {
  const rect = await phone.page.evaluate((p) => window.huehauler.element(p), path);
  assert.ok(rect && rect.active, `${path} is on screen (${JSON.stringify(rect)})`);
  return rect;
}

// Waits until the game has drawn `count` more frames: software WebGL on a small machine may
// draw only a few a second, so the checks count frames, not milliseconds.
async function framesLater(count) {
  const now = (await phone.page.evaluate(state)).frame;
  return waitFor(phone.page, state, (s) => s.frame >= now + count, { what: `${count} more frames` });
}

async function openMainMenu() {
  await phone.page.goto(url);
  return waitFor(phone.page, state, (s) => s && s.state === 'Menu', { timeout: 60000, what: 'the main menu' });
}

before(async () => {
  server = await startServer({ root: webDir, host: '127.0.0.1', port: 0 });
  url = `http://127.0.0.1:${server.address().port}/`;
  phone = await launchPhone();
});

after(async () => {
  await phone?.browser.close();
  server?.close();
});

test('the main menu renders into a canvas the size of the phone screen', { timeout: 90000 }, async (t) => {
  await openMainMenu();
  // The menu fades in: give it a few frames before judging what it shows.
  const s = await framesLater(10);
  assert.deepEqual(s.display, { width: PHONE.width * PHONE.deviceScaleFactor, height: PHONE.height * PHONE.deviceScaleFactor });
  const colours = await distinctColours(phone.page);
  assert.ok(colours > 20, `the screen shows a picture, not one flat colour (${colours} colours)`);
  const firstMenuFrame = await phone.page.evaluate(() => window.huehauler.firstMenuFrameMs());
  assert.ok(firstMenuFrame > 0);
  t.diagnostic(`first main menu frame ${Math.round(firstMenuFrame)} ms after navigation (headless, software WebGL)`);
});

test('a changed setting survives a reload', { timeout: 120000 }, async () => {
  const before = (await phone.page.evaluate(state)).settings;
  await phone.page.touchscreen.tap(...Object.values(centre(await element('SettingsButton'))));
  const toggle = await waitFor(phone.page, () => window.huehauler.element('Vibration/Switch'), (r) => r && r.active,
                               { what: 'the settings screen' });
  await phone.page.touchscreen.tap(...Object.values(centre(toggle)));
  await waitFor(phone.page, state, (s) => s.settings.vibration !== before.vibration, { what: 'the vibration switch to flip' });

  // Leaving the page saves; the save must reach IndexedDB before the page goes.
  await hideAndShowPage(phone.page);
  await waitFor(phone.page, () => !window.Module.browserStorage.busy, (done) => done, { what: 'the save to be stored' });
  await phone.page.reload();
  const reloaded = await waitFor(phone.page, state, (s) => s && s.state === 'Menu', { timeout: 60000, what: 'the menu again' });
  assert.equal(reloaded.settings.vibration, !before.vibration);
});

test('a tap on the main menu starts a level', { timeout: 60000 }, async () => {
  await phone.page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.65);
  const s = await waitFor(phone.page, state, (s) => s.state === 'Gameplay' && s.player === 'Moving',
                          { what: 'the level to start' });
  assert.equal(s.stage, 'GoingAlongRoad');
});

test('a touch drag moves the truck sideways', { timeout: 60000 }, async () => {
  const before = (await phone.page.evaluate(state)).truck;
  const y = PHONE.height * 0.7;
  await touchDrag(phone.cdp, { x: PHONE.width * 0.3, y }, { x: PHONE.width * 0.7, y },
                  { steps: 8, afterEach: () => framesLater(2) });
  const after = (await framesLater(1)).truck;
  assert.ok(after.z > before.z, `the truck rolls forward (z ${before.z} -> ${after.z})`);
  assert.ok(after.x - before.x > 0.2, `a drag to the right steers right (x ${before.x} -> ${after.x})`);
});

test('the console shows no errors', () => {
  assert.deepEqual(phone.errors, []);
});
