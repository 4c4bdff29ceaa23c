// The browser build played in headless Chromium as a phone (390 x 844, device scale 3, touch):
// served from the build folder on 127.0.0.1 like `make serve-web` does, driven with real touch
// events and keys, and read back through the page's test hook (web/test-hook.js). It checks the
// page as an installable app (manifest, icons, offline play through its worker), the phone's
// habits (a hidden page pauses the level, the screen kept awake only while driving) and a
// landscape window.
//
//   HUEHAULER_WEB_DIR=build-web node --test tests/web/browser.test.mjs   (make test-web)
//
// The checks run in order on one page, each building on the one before, as a player would go.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  distinctColours, hideAndShowPage, launchPhone, PHONE, screenshotColours, setPageHidden, touchDrag, waitFor,
} from '../../tools/web/phone-browser.mjs';
import { startServer } from '../../tools/web/serve.mjs';

const webDir = resolve(process.env.HUEHAULER_WEB_DIR ?? 'build-web');
const sourceFile = (path) => fileURLToPath(new URL(`../../${path}`, import.meta.url));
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

const wakeLockHeld = () => window.Module.screenWakeLock.held;
const LOADING_BACKGROUND = '#101018';

before(async () => {
  server = await startServer({ root: webDir, host: '127.0.0.1', port: 0 });
  url = `http://127.0.0.1:${server.address().port}/`;
  phone = await launchPhone();
  // A phone grants the screen wake lock to a visible page; headless Chromium must be told to.
  const browserSession = await phone.browser.newBrowserCDPSession();
  await browserSession.send('Browser.grantPermissions', { permissions: ['wakeLockScreen'], origin: url.slice(0, -1) });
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

test('the page is an installable app: its manifest and icons', { timeout: 60000 }, async () => {
  const { manifest, manifestUrl, pageBackground, themeColour } = await phone.page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return {
      manifestUrl: link.href,
      manifest: await (await fetch(link.href)).json(),
      pageBackground: getComputedStyle(document.body).backgroundColor,
      themeColour: document.querySelector('meta[name="theme-color"]').content,
    };
  });
  assert.equal(manifest.name, 'Hue Hauler');
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, `short name '${manifest.short_name}'`);
  assert.ok(manifest.description.length > 20);
  assert.equal(new URL(manifest.start_url, manifestUrl).href, url);
  assert.equal(manifest.display, 'fullscreen');
  assert.ok(manifest.display_override.includes('standalone'), 'standalone where fullscreen is not offered');
  assert.equal(manifest.orientation, 'portrait');
  // The installed app's splash and bars match the loading screen.
  assert.equal(manifest.background_color, LOADING_BACKGROUND);
  assert.equal(manifest.theme_color, LOADING_BACKGROUND);
  assert.equal(themeColour, LOADING_BACKGROUND);
  assert.equal(pageBackground, 'rgb(16, 16, 24)');

  const icons = await phone.page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const image = new Image();
    image.src = new URL(icon.src, document.querySelector('link[rel="manifest"]').href).href;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    return { ...icon, width: image.naturalWidth, height: image.naturalHeight,
             cornerAlpha: g.getImageData(0, 0, 1, 1).data[3], colours: new Set(g.getImageData(0, 0, canvas.width, canvas.height).data).size };
  })), manifest.icons);
  const find = (size, purpose) => icons.find((i) => i.sizes === size && (i.purpose ?? 'any').split(' ').includes(purpose));
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    const icon = find(size, purpose);
    assert.ok(icon, `a ${purpose} icon of ${size}`);
    assert.equal(`${icon.width}x${icon.height}`, size, icon.src);
    assert.equal(icon.type, 'image/png');
    assert.ok(icon.colours > 50, `${icon.src} is a picture`);
  }
  assert.equal(find('512x512', 'any').cornerAlpha, 0, 'the desktop icon\'s rounded tile');
  assert.equal(find('512x512', 'maskable').cornerAlpha, 255, 'a maskable icon fills the square the launcher cuts');
});

test('the browser\'s install prompt is offered until the first touch, and not again once declined', { timeout: 30000 }, async () => {
  // Headless Chromium never offers installing: the event is made here as a browser would send it.
  const offer = () => phone.page.evaluate(() => {
    const event = new Event('beforeinstallprompt', { cancelable: true });
    event.prompt = () => { window.installPrompted = true; };
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  const shown = () => phone.page.evaluate(() => getComputedStyle(document.getElementById('install')).display !== 'none');
  assert.equal(await shown(), false, 'nothing before the browser offers it');
  assert.equal(await offer(), true, 'the page keeps the browser\'s own banner away and offers it itself');
  assert.equal(await shown(), true);
  await phone.page.click('#install-app');
  assert.equal(await phone.page.evaluate(() => window.installPrompted), true);
  assert.equal(await shown(), false);

  await offer();
  await phone.page.click('#install-dismiss');
  await offer();
  assert.equal(await shown(), false, 'declined: not offered again');
  await phone.page.evaluate(() => localStorage.removeItem('huehauler.installDismissed'));
  await phone.page.reload();
  await waitFor(phone.page, state, (s) => s && s.state === 'Menu', { timeout: 60000, what: 'the menu again' });
  await offer();
  assert.equal(await shown(), true, 'offered again on a new visit');
  await phone.page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.2);
  assert.equal(await shown(), false, 'gone at the first touch of the game');
  await offer();
  assert.equal(await shown(), false, 'and not offered again while playing');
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

test('after one visit the game starts with the network off', { timeout: 120000 }, async () => {
  // The reload above came through the worker installed on the first visit.
  await waitFor(phone.page, () => navigator.serviceWorker.controller !== null, (c) => c, { what: 'the offline worker' });
  const caches_ = await phone.page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('huehauler-'));
    const kept = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return { names, kept };
  });
  assert.equal(caches_.names.length, 1, `one cache for this build (${caches_.names})`);
  assert.match(caches_.names[0], /^huehauler-[0-9a-f]{16}$/);
  for (const file of ['/index.html', '/huehauler.js', '/huehauler.wasm', '/huehauler.data']) {
    assert.ok(caches_.kept.includes(file), `${file} is kept (${caches_.kept})`);
  }
  await phone.context.setOffline(true);
  try {
    await phone.page.reload();
    const s = await waitFor(phone.page, state, (s) => s && s.state === 'Menu', { timeout: 60000, what: 'the menu offline' });
    assert.equal(s.state, 'Menu');
  } finally {
    await phone.context.setOffline(false);
  }
});

test('a new build replaces the old one whole on the visit after the one that found it', { timeout: 300000 }, async () => {
  // A copy of the build on a server of its own (its own origin, so its own worker), then the
  // same copy with a changed page and its worker written anew, as the build writes it.
  const folder = await mkdtemp(join(tmpdir(), 'huehauler-update-'));
  const names = ['index.html', 'huehauler.js', 'huehauler.wasm', 'huehauler.data', 'manifest.webmanifest',
                 'huehauler-192.png', 'huehauler-512.png', 'huehauler-maskable-512.png', 'service-worker.js'];
  await Promise.all(names.map((n) => copyFile(join(webDir, n), join(folder, n))));
  const copyServer = await startServer({ root: folder, host: '127.0.0.1', port: 0 });
  const context = await phone.browser.newContext({ viewport: { width: PHONE.width, height: PHONE.height } });
  try {
    const page = await context.newPage();
    const copyUrl = `http://127.0.0.1:${copyServer.address().port}/`;
    const menu = async (when) => {
      try {
        await waitFor(page, state, (s) => s && s.state === 'Menu', { timeout: 60000, what: `the main menu ${when}` });
      } catch (error) {
        const probe = await page.evaluate(async () => {
          let frames = 0;
          const count = () => { frames += 1; requestAnimationFrame(count); };
          requestAnimationFrame(count);
          await new Promise((r) => setTimeout(r, 1000));
          return { frames, visibility: document.visibilityState, storage: window.Module.browserStorage,
                   controller: !!navigator.serviceWorker.controller };
        });
        throw new Error(`${error.message}; page ${JSON.stringify(probe)}`);
      }
    };
    const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('huehauler-')));
    const build = () => page.evaluate(() => document.documentElement.dataset.build ?? 'first');
    await page.goto(copyUrl);
    await menu('on the first visit');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const [firstCache] = await cacheNames();

    const page_ = await readFile(join(folder, 'index.html'), 'utf8');
    await writeFile(join(folder, 'index.html'), page_.replace('<html lang="en">', '<html lang="en" data-build="second">'));
    const cached = names.filter((n) => n !== 'service-worker.js').join(',');
    execFileSync('cmake', [`-DFOLDER=${folder}`, `-DFILES=${cached}`, `-DTEMPLATE=${sourceFile('web/service-worker.js.in')}`,
                           `-DOUTPUT=${join(folder, 'service-worker.js')}`, '-P', sourceFile('web/WriteServiceWorker.cmake')]);

    // The visit that finds the new build still plays the old one, all of it.
    await page.reload();
    await menu('on the visit that finds the new build');
    assert.equal(await build(), 'first');
    const [secondCache] = await waitFor(page, () => caches.keys(), (n) => n.length === 1 && n[0] !== firstCache,
                                        { timeout: 60000, what: 'the new cache to replace the old one' });
    assert.match(secondCache, /^huehauler-[0-9a-f]{16}$/);
    // The next one plays the new build.
    await page.reload();
    await menu('with the new build');
    assert.equal(await build(), 'second');
    assert.deepEqual(await cacheNames(), [secondCache]);
  } finally {
    await context.close();
    copyServer.close();
    await rm(folder, { recursive: true, force: true });
  }
});

test('a tap on the main menu starts a level, and the screen is kept awake while driving', { timeout: 60000 }, async () => {
  assert.equal(await phone.page.evaluate(wakeLockHeld), false, 'not on the main menu');
  await phone.page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.65);
  const s = await waitFor(phone.page, state, (s) => s.state === 'Gameplay' && s.player === 'Moving',
                          { what: 'the level to start' });
  assert.equal(s.stage, 'GoingAlongRoad');
  await waitFor(phone.page, wakeLockHeld, (held) => held, { what: 'the screen wake lock' });
});

test('a hidden page pauses the level, which stays paused until the player resumes', { timeout: 90000 }, async () => {
  await setPageHidden(phone.page, true);
  const hidden = await phone.page.evaluate(state);
  assert.equal(hidden.paused, true, 'paused at once, before any further frame');
  await waitFor(phone.page, wakeLockHeld, (held) => !held, { what: 'the wake lock to be released' });

  await setPageHidden(phone.page, false);
  const shown = await framesLater(10);
  assert.equal(shown.paused, true);
  assert.equal(shown.state, 'Gameplay');
  assert.equal(shown.truck.z, hidden.truck.z, 'the truck stands still');
  assert.equal(await phone.page.evaluate(wakeLockHeld), false, 'the screen may sleep on the pause screen');

  await phone.page.touchscreen.tap(...Object.values(centre(await element('ResumeButton'))));
  const resumed = await waitFor(phone.page, state, (s) => !s.paused && s.truck.z > hidden.truck.z, { what: 'the level to go on' });
  assert.equal(resumed.state, 'Gameplay');
  await waitFor(phone.page, wakeLockHeld, (held) => held, { what: 'the screen wake lock again' });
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

test('Escape pauses, and in a fresh level the arrow keys and a controller steer as on the desktop', { timeout: 120000 }, async () => {
  // The level so far may be near its finish, where steering ends: back to the menu for a new one.
  await phone.page.keyboard.press('Escape');
  await waitFor(phone.page, state, (s) => s.paused, { what: 'Escape to pause the level' });
  await phone.page.touchscreen.tap(...Object.values(centre(await element('PauseScreen/MenuButton'))));
  await waitFor(phone.page, state, (s) => s.state === 'Menu', { what: 'the main menu' });
  await phone.page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.65);
  await waitFor(phone.page, state, (s) => s.state === 'Gameplay' && s.player === 'Moving', { what: 'a new level' });

  // Held until the truck has moved that way, so it strays little from the middle of the road.
  const steers = async (hold, release, sign, what) => {
    const before = (await phone.page.evaluate(state)).truck;
    await hold();
    try {
      await waitFor(phone.page, state, (s) => sign * (s.truck.x - before.x) > 0.2, { what: `${what} to steer that way` });
    } finally {
      await release();
    }
  };
  for (const [key, sign] of [['ArrowLeft', -1], ['ArrowRight', 1]]) {
    await steers(() => phone.page.keyboard.down(key), () => phone.page.keyboard.up(key), sign, key);
  }
  // A controller as the Gamepad API shows one with the standard layout, announced as a real
  // one is once it is touched.
  await phone.page.evaluate(() => {
    const pad = { id: 'test controller', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testController = pad;
    navigator.getGamepads = () => [pad];
    const event = new Event('gamepadconnected');
    event.gamepad = pad;
    window.dispatchEvent(event);
  });
  const stick = (x) => () => phone.page.evaluate((v) => { window.testController.axes[0] = v; }, x);
  await steers(stick(-1), stick(0), -1, 'the stick to the left');
  await steers(stick(1), stick(0), 1, 'the stick to the right');
  assert.equal((await phone.page.evaluate(state)).state, 'Gameplay');
});

test('a landscape window shows the portrait game whole, centred between bars', { timeout: 90000 }, async () => {
  const landscape = { width: PHONE.height, height: PHONE.width };
  const context = await phone.browser.newContext({ viewport: landscape, deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await waitFor(page, state, (s) => s && s.state === 'Menu', { timeout: 60000, what: 'the main menu in landscape' });
    const game = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    assert.ok(Math.abs(game.height - landscape.height) <= 1, `full height (${game.height})`);
    assert.ok(Math.abs(game.width / game.height - 9 / 16) < 0.01, `9:16 (${game.width} x ${game.height})`);
    assert.ok(Math.abs(game.x + game.width / 2 - landscape.width / 2) <= 1, `centred (x ${game.x})`);
    const s = (await page.evaluate(state));
    assert.ok(s.display.height > s.display.width, `the game draws portrait (${JSON.stringify(s.display)})`);
    const [left, right, middle] = await screenshotColours(page, [
      { x: game.x / 2, y: landscape.height / 2 },
      { x: (game.x + game.width + landscape.width) / 2, y: landscape.height / 2 },
      { x: game.x + game.width / 2, y: landscape.height * 0.3 },
    ]);
    assert.deepEqual(left, [16, 16, 24], 'a bar of the loading colour on the left');
    assert.deepEqual(right, [16, 16, 24], 'and on the right');
    assert.notDeepEqual(middle, [16, 16, 24], 'the game between them');
  } finally {
    await context.close();
  }
});

test('the console shows no errors', () => {
  assert.deepEqual(phone.errors, []);
});
