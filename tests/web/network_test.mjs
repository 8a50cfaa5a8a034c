// The page as players meet it beyond one desktop tab: first loads over emulated phone links (a
// benchmark, printed with its goals beside the localhost load), a second visit with the network
// off after one full visit, sound from one touch tap without the autoplay switch, a 1 MB storage
// quota, and a hidden tab.
//   node network_test.mjs DIST DATA HEADLESS
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {LINKS, firstLoad, report} from './load_bench.mjs';
import {serve} from './server.mjs';

const [dist, data, headless] = process.argv.slice(2).map((a) => path.resolve(a));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-net-'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browsers = [];
const servers = [];
function fail(what) {
  console.error(`web network test: ${what}`);
  for (const b of browsers) b.process()?.kill('SIGKILL');
  fs.rmSync(tmp, {recursive: true, force: true});
  process.exit(1);
}
const watchdog = setTimeout(() => fail('watchdog: the run took over 240 s'), 240000);
const baseArgs = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) baseArgs.push('--no-sandbox');
const launch = async (name, extra = []) => {
  const b = await puppeteer.launch({executablePath: CHROMIUM, headless: 'new',
    args: [...baseArgs, `--user-data-dir=${path.join(tmp, name)}`, ...extra]});
  browsers.push(b);
  return b;
};
const until = async (what, test, ms = 30000) => {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await test().catch(() => false)) return;
    await sleep(100);
  }
  fail(`timed out: ${what}`);
};
const watch = (page, errors) => {
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('dialog', (d) => { errors.push(`message box: ${d.message()}`); d.dismiss(); });
};
const firstFrame = (page) => until('the first frame', () => page.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)), 60000);
// Frame pixels to page positions through the letterbox, for a page of W x H.
const at = (W, H) => {
  const s = Math.min(W / 800, H / 600), w = Math.floor(800 * s), h = Math.floor(600 * s);
  const x0 = (W - w) >> 1, y0 = (H - h) >> 1;
  return (fx, fy) => [x0 + (fx + 0.5) * w / 800, y0 + (fy + 0.5) * h / 600];
};
const regionHash = (page, x, y, w, h) => page.evaluate((x, y, w, h) => {
  const d = Module.tavroFrameCanvas.getContext('2d').getImageData(x, y, w, h).data;
  let v = 2166136261;
  for (let i = 0; i < d.length; ++i) v = Math.imul(v ^ d[i], 16777619);
  return v >>> 0;
}, x, y, w, h);

const main = await serve(dist);
servers.push(main);

// ---- first loads over emulated links: a benchmark, never a timed assertion ----------------
{
  const b = await launch('links', ['--autoplay-policy=no-user-gesture-required']);
  for (const link of LINKS) {
    const r = await firstLoad(b, main.url, link, 90000);
    console.log(report(link, r));
    if (r.timedOut) fail(`no first frame over ${link.name}`);
    // Everything the start-up reads comes with the pack: it never waits for a file on its own.
    if (r.waited.length) fail(`over ${link.name} the start-up waited for ${r.waited.join(', ')}`);
  }
  await b.close();
}

// ---- one full visit, then the network off: the page starts and plays a hand ------------------
{
  const server = await serve(dist, {headers: {'cache-control': 'no-cache'}});
  servers.push(server);
  const b = await launch('offline', ['--autoplay-policy=no-user-gesture-required']);
  const page = await b.newPage();
  const errors = [];
  watch(page, errors);
  await page.setViewport({width: 800, height: 600});
  await page.goto(server.url);
  await firstFrame(page);
  await until('the service worker controls the page and every content file is fetched', () => page.evaluate(() =>
    !!navigator.serviceWorker.controller && Module.tavroPrefetched === true), 120000);
  if (errors.length) fail(`the first visit: ${errors.join('; ')}`);
  // Installable: the browser finds the app manifest whole and has nothing against it.
  {
    const cdp = await page.target().createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    const app = await cdp.send('Page.getAppManifest');
    if (installabilityErrors.length || app.errors.length || !/tavro\.webmanifest$/.test(app.url))
      fail(`installable: ${JSON.stringify({installabilityErrors, errors: app.errors, url: app.url})}`);
  }
  const online = server.stats.requests;
  server.setOffline(true);
  await page.goto(server.url);
  await firstFrame(page);
  const px = at(800, 600);
  const click = async (fx, fy) => { await page.mouse.click(...px(fx, fy)); await sleep(200); };
  await sleep(1500);
  await page.keyboard.press('Escape');
  await sleep(1500);
  // A hand: two cards chosen and turned over, then five taken and paid; each turn changes its cards.
  const CARD00 = [34, 21, 56, 74], HAND_ROW = [34, 461, 428, 74];
  const before = await regionHash(page, ...CARD00);
  await click(60, 60);
  await click(153, 170);
  await click(245, 563);
  await page.mouse.move(...px(700, 300));
  await until('offline: DEAL turns the chosen cards over', async () => (await regionHash(page, ...CARD00)) !== before, 10000);
  await sleep(1500);
  const row = await regionHash(page, ...HAND_ROW);
  for (const [x, y] of [[60, 60], [153, 60], [246, 60], [339, 60], [432, 60]]) await click(x, y);
  await click(245, 563);
  await page.mouse.move(...px(700, 300));
  await until('offline: the hand is laid in the hand row', async () => (await regionHash(page, ...HAND_ROW)) !== row, 10000);
  const notes = await page.evaluate(() => Module.tavroNotes || []);
  if (errors.length || notes.length) fail(`offline: ${[...errors, ...notes].join('; ')}`);
  if (server.stats.requests !== online) fail('offline: the server answered');
  console.log(`installable, and offline: a second visit with the server gone (it sent Cache-Control: no-cache) started ` +
              `and played a hand (${online} requests on the full first visit)`);
  await b.close();
}

// ---- files that cannot be fetched: retried, then the game says what it says of them missing ----
{
  // The desktop's message for that location's folder missing: tavro-headless switching to Solitaire
  // (the panel's button) with bkdrops/back01 taken out of its data.
  const [pw, ph] = [fs.readFileSync(path.join(data, 'menu/mainmenu.tga')).readUInt16LE(12),
                    fs.readFileSync(path.join(data, 'menu/mainmenu.tga')).readUInt16LE(14)];
  const SOLITAIRE = [400 - (pw >> 1) + 47, 300 - (ph >> 1) + 373];
  const desk = path.join(tmp, 'desktop');
  fs.cpSync(data, path.join(desk, 'data'), {recursive: true});
  fs.rmSync(path.join(desk, 'data/bkdrops/back01'), {recursive: true});
  fs.writeFileSync(path.join(desk, 'm.txt'), `@frame 10 move ${SOLITAIRE[0]} ${SOLITAIRE[1]}\n@frame 11 ldown\n@frame 12 lup\n@frame 100 close\n`);
  const run = spawnSync(headless, ['m.txt'], {cwd: desk, timeout: 60000});
  const desktopSays = run.stderr.toString().split('\n')[0];
  if (run.status !== 1 || !/back01/.test(desktopSays)) fail(`tavro-headless without back01: ${run.status}, "${desktopSays}"`);
  // The Solitaire location's files never arrive.
  const manifest = JSON.parse(fs.readFileSync(path.join(dist, fs.readdirSync(dist).find((f) => /^content\.\w+\.json$/.test(f))), 'utf8'));
  const lost = new Set(manifest.files.filter((f) => /^bkdrops\/back01\//i.test(f[0])).map((f) => f[2]));
  const server = await serve(dist, {refuse: (p) => lost.has(p.replace(/^\/c\//, '').replace(/\.gz$/, ''))});
  servers.push(server);
  const b = await launch('lost', ['--autoplay-policy=no-user-gesture-required']);
  const page = await b.newPage();
  const boxes = [];
  page.on('dialog', (d) => { boxes.push(d.message()); d.dismiss(); });
  await page.setViewport({width: 800, height: 600});
  await page.goto(server.url);
  await firstFrame(page);
  await until('the start-up\'s working copies are stored', () => page.evaluate(() => (Module.tavroSaves || 0) >= 2));
  const stored = () => page.evaluate(() => new Promise((done) => {
    const db = indexedDB.open('/user');
    db.onsuccess = () => {
      const req = db.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      req.onsuccess = () => { db.result.close(); done(req.result.filter((k) => !/\/$/.test(k)).sort().join(' ')); };
    };
    db.onerror = () => done('no database');
  }));
  const before = await stored();
  // The panel's Solitaire button: that game's location, whose files do not come.
  const t0 = Date.now();
  await page.mouse.click(...at(800, 600)(...SOLITAIRE));
  await until('a message names the file that cannot be fetched', async () => boxes.length > 0, 30000);
  const waited = Date.now() - t0;
  // The page's box is the caption, a blank line and the text.
  if (boxes[0].split('\n\n').slice(1).join('\n\n') !== desktopSays)
    fail(`a file lost: the message "${boxes[0]}", where the desktop says "${desktopSays}" of the files missing`);
  if (waited < 3000) fail(`a file lost: the message came after ${waited} ms, before the retries`);
  const notes = await page.evaluate(() => Module.tavroNotes || []);
  if (!notes.some((t) => /could not fetch data\/bkdrops\/back01\//i.test(t))) fail(`a file lost: the page's notes ${JSON.stringify(notes)}`);
  const after = await stored();
  if (after !== before || !/theme\.zbx/.test(after)) fail(`a file lost: IndexedDB held ${before}, now ${after}`);
  console.log(`a file that cannot be fetched: after ${(waited / 1000).toFixed(1)} s of retries the game says "${boxes[0].replace(/\s+/g, ' ')}" ` +
              `and the page "${notes.find((t) => /could not fetch/.test(t))}"; the saved files are as they were`);
  await b.close();
  server.close();
}

// ---- one touch tap, no autoplay switch: the sound starts --------------------------------------
{
  const b = await launch('tap');
  const page = await b.newPage();
  const errors = [];
  watch(page, errors);
  await page.setViewport({width: 844, height: 390, hasTouch: true, isMobile: true});
  // Read without a user gesture (page.evaluate would lend one).
  const cdp = await page.target().createCDPSession();
  const read = async (expression) => (await cdp.send('Runtime.evaluate', {expression, returnByValue: true})).result.value;
  await page.goto(main.url);
  await until('the page is up and the worklet loaded', () => read(`!!window.Module && Module.tavroFirstFrameMs > 0 &&
                                                           Module.tavroAudioStats?.().path === 'worklet'`), 60000);
  await sleep(500);
  const quiet = await read('Module.tavroAudioStats()');
  if (quiet.state !== 'suspended' || quiet.heardBlocks !== 0) fail(`before the tap: ${JSON.stringify(quiet)}`);
  const [x, y] = at(844, 390)(795, 300);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await until('one tap starts the sound', () => read('Module.tavroAudioStats().state === "running" && ' +
                                                     'Module.tavroHeardBlocks > 20 && Module.tavroAudioLevel > 0.003'), 10000);
  // The game's drawn pointer leaves the picture after the tap.
  await until('the drawn pointer leaves after a tap', () => read('Module.tavroPointer().x < 0'), 3000);
  if (errors.length) fail(`the tap: ${errors.join('; ')}`);
  console.log('one touch tap without the autoplay switch: the sound runs, the drawn pointer left the picture');
  await b.close();
}

// ---- a 1 MB quota: the first frame, then one message, and play goes on ------------------------
{
  const b = await launch('quota', ['--autoplay-policy=no-user-gesture-required']);
  const page = await b.newPage();
  const errors = [];
  watch(page, errors);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Storage.overrideQuotaForOrigin', {origin: new URL(main.url).origin, quotaSize: 1 << 20});
  await page.setViewport({width: 800, height: 600});
  await page.goto(main.url);
  await firstFrame(page);
  await until('the message that the player\'s files cannot be saved', () => page.evaluate(() => Module.tavroCannotSave === true), 30000);
  const note = await page.evaluate(() => ({text: document.getElementById('tavro-note').textContent,
                                           shown: document.getElementById('tavro-note').style.display !== 'none'}));
  if (!note.shown || !/cannot be saved/.test(note.text)) fail(`quota: the note ${JSON.stringify(note)}`);
  // The game plays on: Escape closes the panel and the table moves on.
  const frames = await page.evaluate(() => Module.tavroStats().frames);
  await page.keyboard.press('Escape');
  await until('quota: the game runs on', () => page.evaluate((n) => Module.tavroStats().frames > n + 30, frames));
  const saying = (await page.evaluate(() => Module.tavroNotes || [])).filter((t) => /cannot be saved/.test(t));
  if (saying.length !== 1 || errors.length) fail(`quota: said ${saying.length} times; ${errors.join('; ')}`);
  console.log('a 1 MB quota: the first frame, one note that the files cannot be saved, and play goes on');
  await b.close();
}

// ---- a hidden tab presents nothing while its clock goes on ---------------------------------------
{
  const b = await launch('hidden', ['--autoplay-policy=no-user-gesture-required']);
  const page = await b.newPage();
  await page.setViewport({width: 800, height: 600});
  await page.goto(main.url);
  await firstFrame(page);
  await page.keyboard.press('Escape');
  await sleep(1500);
  const stats = () => page.evaluate(() => ({hidden: document.hidden, ...Module.tavroStats()}));
  const a = await stats();
  await sleep(1000);
  const shownWhileVisible = (await stats()).shown - a.shown;
  const other = await b.newPage();
  await other.bringToFront();
  await until('the tab is hidden', async () => (await stats()).hidden);
  await sleep(300);
  const h0 = await stats();
  await sleep(2000);
  const h1 = await stats();
  if (shownWhileVisible <= 0) fail('the visible tab presents nothing (the check would not see a hidden one stop)');
  if (h1.shown !== h0.shown || h1.frames <= h0.frames + 20)
    fail(`hidden: ${h1.shown - h0.shown} frames presented, ${h1.frames - h0.frames} frame ends in 2 s`);
  await page.bringToFront();
  await until('the tab presents again when shown', async () => (await stats()).shown > h1.shown, 5000);
  console.log(`a hidden tab: no frame presented in 2 s (${h1.frames - h0.frames} frame ends: its clock went on); ` +
              `${shownWhileVisible} presents in 1 s while shown`);
  await b.close();
}

clearTimeout(watchdog);
for (const s of servers) s.close();
fs.rmSync(tmp, {recursive: true, force: true});
console.log('ok');
