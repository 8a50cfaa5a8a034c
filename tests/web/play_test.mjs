// Plays the page in headless Chromium: the first panel and table against tavro-headless, a picker, a Tavro hand with clicks,
// Solitaire with a mouse drag and with touch, the panel by long press, sound (through the
// AudioWorklet, and on short pages through the ScriptProcessor), a save kept over a reload, and
// Exit. Prints the frame-time ratio, the sizes, the time to the first frame and the sound figures.
//   node play_test.mjs DIST HEADLESS DATA
// Then a fresh page is played to a high score, spelled with the keys and kept in IndexedDB over a reload,
// and to a second one, spelled with taps on the page's key pad on phone-sized pages.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {serve} from './server.mjs';

const [dist, headless, data] = process.argv.slice(2).map((a) => path.resolve(a));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-web-'));
let browser = null, server = null;

function cleanUp() {
  fs.rmSync(tmp, {recursive: true, force: true});
}
function fail(what) {
  console.error(`web play test: ${what}`);
  if (browser) browser.process()?.kill('SIGKILL');
  cleanUp();
  process.exit(1);
}
// The whole run is bounded: a stuck step ends it with a message.
const watchdog = setTimeout(() => fail('watchdog: the run took over 300 s'), 300000);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- reference frames from the native program -------------------------------------------
// PNG from the headless writer: 8-bit RGB, filter 0 on every row.
function readPng(file) {
  const b = fs.readFileSync(file);
  let at = 8, w = 0, h = 0;
  const idat = [];
  while (at < b.length) {
    const len = b.readUInt32BE(at), type = b.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') { w = b.readUInt32BE(at + 8); h = b.readUInt32BE(at + 12); }
    if (type === 'IDAT') idat.push(b.subarray(at + 8, at + 8 + len));
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rgb = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; ++y) {
    if (raw[y * (w * 3 + 1)] !== 0) fail(`${file}: unexpected PNG filter`);
    raw.copy(rgb, y * w * 3, y * (w * 3 + 1) + 1, (y + 1) * (w * 3 + 1));
  }
  return {w, h, rgb};
}
const tgaSize = (file) => { const b = fs.readFileSync(file); return [b.readUInt16LE(12), b.readUInt16LE(14)]; };
const [PW, PH] = tgaSize(path.join(data, 'menu/mainmenu.tga'));
const [EW, EH] = tgaSize(path.join(data, 'menu/exit.tga'));
const OX = 400 - (PW >> 1), OY = 300 - (PH >> 1);

const ref = path.join(tmp, 'native');
fs.mkdirSync(ref);
// A copy: the native runs write their working copies into their data folder.
fs.cpSync(data, path.join(ref, 'data'), {recursive: true});
// The native program's time per frame of a scene: runs of SCRIPT closing at frame `to` and at
// frame `from`, so that the start-up cancels out.
const runNative = (script, frames) => {
  fs.writeFileSync(path.join(ref, 's.txt'), script + `@frame ${frames} close\n`);
  const t = process.hrtime.bigint();
  const r = spawnSync(headless, ['--max-frames', String(frames + 10), 's.txt'], {cwd: ref, timeout: 120000});
  if (r.status !== 1) fail(`tavro-headless failed (${r.status})`);
  return Number(process.hrtime.bigint() - t) / 1e6;
};
const best = (f) => Math.min(f(), f(), f());
const nativeFrameMs = (script, from, to) =>
  (best(() => runNative(script, to)) - best(() => runNative(script, from))) / (to - from);
fs.writeFileSync(path.join(ref, 'p.txt'), '@frame 5 shot panel.png\n');
spawnSync(headless, ['p.txt'], {cwd: ref, timeout: 120000});
if (!fs.existsSync(path.join(ref, 'panel.png'))) fail('tavro-headless made no reference frame');
// The table once the panel is closed (every card face down), after the first DEAL and after the
// second, with the clicks the hand below is played with. The deal is seeded from the clock: only
// prompts, card backs and the pay table are compared with these.
const FIRST_PICKS = [[60, 60], [153, 170]];
const HAND_PICKS = [[60, 60], [153, 60], [246, 60], [339, 60], [432, 60]];
const DEAL = [245, 563], AWAY = [700, 300];
let handScript = '@frame 10 key 27 down\n@frame 12 key 27 up\n@frame 100 move 700 300\n@frame 200 shot table.png\n';
let at = 201;
const clicks = (list) => {
  for (const [x, y] of list) { handScript += `@frame ${at} move ${x} ${y}\n@frame ${at + 1} ldown\n@frame ${at + 2} lup\n`; at += 3; }
  handScript += `@frame ${at++} move ${AWAY[0]} ${AWAY[1]}\n`;
};
clicks([...FIRST_PICKS, DEAL]);
handScript += '@frame 320 shot hand.png\n';
at = 321;
clicks([...HAND_PICKS, DEAL]);
handScript += '@frame 460 shot result.png\n@frame 470 close\n';
fs.writeFileSync(path.join(ref, 't.txt'), handScript);
spawnSync(headless, ['t.txt'], {cwd: ref, timeout: 120000});
for (const f of ['table.png', 'hand.png', 'result.png'])
  if (!fs.existsSync(path.join(ref, f))) fail(`tavro-headless made no ${f}`);
const tableRef = readPng(path.join(ref, 'table.png'));
const handRef = readPng(path.join(ref, 'hand.png'));
const resultRef = readPng(path.join(ref, 'result.png'));
const panelRef = readPng(path.join(ref, 'panel.png'));

// ---- a high score: the deal foreseen from its seed, the name entry, the saved table ------------
// The games draw from one generator seeded with one of 55 values ((ms since start % 55) * 13):
// the first panel's new game and the risk level chosen in it each shuffle the 54 cards ten
// times. A deal is told apart by the faces it shows; the cards it holds then follow.
const deckAfter = (seed, shuffles) => {
  let state = seed >>> 0;
  const deck = Array.from({length: 54}, (_, i) => i);
  for (let k = 0; k < shuffles; ++k) {
    const left = deck.slice();
    for (let i = 0; i < 54; ++i) {
      state = (Math.imul(state, 214013) + 2531011) >>> 0;
      let r = ((state >>> 16) & 0x7fff) % 54;
      while (left[r] === -1) r = (r + 1) % 54;
      deck[i] = left[r];
      left[r] = -1;
    }
  }
  return deck;
};
const SHUFFLES = 20;
// Card c: rank c % 13 in suit c / 13; 52 and 53 are the wild cards.
const rankOf = (c) => c % 13, suitOf = (c) => (c / 13) | 0, wild = (c) => c >= 52;
// The cells a hand is played with, from the two grids a new game deals first: the first hand
// turns 13 cards over (FACE_CELLS; only a flush or better pays then) and takes five cards of
// five ranks and two suits at least, paying nothing; the second turns one card and takes two
// pairs and a fifth card: 5000 points with the highest stake, the first 5000-point mark.
const FACE_CELLS = Array.from({length: 13}, (_, i) => i);
const handPlan = (grid1, grid2) => {
  const junk = [], ranks = new Set();
  for (let i = 0; i < 25 && junk.length < 5; ++i)
    if (!wild(grid1[i]) && !ranks.has(rankOf(grid1[i]))) { ranks.add(rankOf(grid1[i])); junk.push(i); }
  if (new Set(junk.map((i) => suitOf(grid1[i]))).size < 2) {
    const other = grid1.findIndex((c, i) => !wild(c) && !junk.includes(i) && !ranks.has(rankOf(c)) &&
                                            suitOf(c) !== suitOf(grid1[junk[0]]));
    junk[4] = other;
  }
  const byRank = new Map();
  grid2.forEach((c, i) => { if (!wild(c)) byRank.set(rankOf(c), [...(byRank.get(rankOf(c)) || []), i]); });
  const pairs = [...byRank.values()].filter((cells) => cells.length >= 2).slice(0, 2);
  const used = new Set(pairs.flatMap((cells) => rankOf(grid2[cells[0]])));
  const fifth = grid2.findIndex((c) => !wild(c) && !used.has(rankOf(c)));
  const best = [...pairs[0].slice(0, 2), ...pairs[1].slice(0, 2), fifth];
  if (junk.length < 5 || junk.includes(-1) || pairs.length < 2 || fifth < 0) fail('no hand plan for this deal');
  return {junk, reveal: [...Array(25).keys()].find((i) => !best.includes(i)), best};
};
const cellCentre = (i) => [60 + 93 * (i % 5), 60 + 110 * ((i / 5) | 0)];
const RISK_TOP = [576, 230];  // the risk level's last button in the first panel: 1000 a hand
const [TTW, TTH] = tgaSize(path.join(data, 'menu/topten.tga'));
const TT = {x: 400 - (TTW >> 1), y: 300 - (TTH >> 1)};
// The top-ten rows below the one being edited (entries 0 to 8), clear of the blinking cursor.
const TOP_ROWS = [TT.x + 20, TT.y + 431 - 35 * 8 - 22, 260, 35 * 8 + 30];
// tavro-headless plays the same: its clock starts at 0, so seed 0. A script of clicks on cells,
// with frames left for the deal, the turn and the result between the steps.
const scoreScript = (faceCells, plan, tail) => {
  let s = '', f = 10;
  const tap = ([x, y]) => { s += `@frame ${f} move ${x} ${y}\n@frame ${f + 1} ldown\n@frame ${f + 2} lup\n`; f += 3; };
  const away = () => { s += `@frame ${f++} move ${AWAY[0]} ${AWAY[1]}\n`; };
  tap(RISK_TOP); away(); f = 120;
  faceCells.forEach((i) => tap(cellCentre(i))); tap(DEAL); away(); f += 60;
  s += `@frame ${f++} shot faces.png\n`;
  if (!plan) return s + `@frame ${f} close\n`;
  plan.junk.forEach((i) => tap(cellCentre(i))); tap(DEAL); away(); f += 100;
  tap(DEAL); away(); f += 100;
  tap(cellCentre(plan.reveal)); tap(DEAL); away(); f += 40;
  plan.best.forEach((i) => tap(cellCentre(i))); tap(DEAL); away(); f += 60;
  s += `@frame ${f++} shot entry.png\n`;
  for (const k of tail) { s += `@frame ${f} key ${k} down\n@frame ${f + 2} key ${k} up\n`; f += 5; }
  return s + `@frame ${f + 20} shot saved.png\n@frame ${f + 30} close\n`;
};
const playNative = (name, script) => {
  fs.writeFileSync(path.join(ref, name + '.txt'), script);
  const r = spawnSync(headless, ['--max-frames', '3000', name + '.txt'], {cwd: ref, timeout: 120000});
  if (r.status !== 1) fail(`tavro-headless ${name} failed (${r.status})`);
};
const inside = (i) => [34 + 93 * (i % 5), 21 + 110 * ((i / 5) | 0), 56, 74];  // a grid card clear of its frame
const faceOf = (png, i) => {
  const [x0, y0, w, h] = inside(i);
  const out = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; ++y) png.rgb.copy(out, y * w * 3, ((y0 + y) * png.w + x0) * 3, ((y0 + y) * png.w + x0 + w) * 3);
  return out.toString('base64');
};
const nativeDeck = deckAfter(0, SHUFFLES);
const nativePlan = handPlan(nativeDeck.slice(0, 25), nativeDeck.slice(25, 50));
// The face of every card of the native first grid: cells 0-12 from one run, 12-24 from another.
const LATE_CELLS = FACE_CELLS.map((i) => i + 12);
playNative('faces', scoreScript(LATE_CELLS, null));
const lateFaces = readPng(path.join(ref, 'faces.png'));
// Up twice, right, right, up: "CAB"; then Enter stores it.
const SPELL = [38, 38, 39, 39, 38, 13];
playNative('score1', scoreScript(FACE_CELLS, nativePlan, SPELL));
const earlyFaces = readPng(path.join(ref, 'faces.png'));
const faces = new Map();
for (const i of FACE_CELLS) faces.set(nativeDeck[i], faceOf(earlyFaces, i));
for (const i of LATE_CELLS) faces.set(nativeDeck[i], faceOf(lateFaces, i));
const entryRef = readPng(path.join(ref, 'entry.png'));
const savedTable = fs.readFileSync(path.join(ref, 'data/hscore.zbx'));
// The next entry over the saved table: the first one shows a row lower; every arrow, then Enter:
// "BBD" (Up; right, Up twice; right, Up three times; back left, Down).
const SPELL2 = [38, 39, 38, 38, 39, 38, 38, 38, 37, 40, 13];
playNative('score2', scoreScript(FACE_CELLS, nativePlan, SPELL2));
const entry2Ref = readPng(path.join(ref, 'entry.png'));
const savedTable2 = fs.readFileSync(path.join(ref, 'data/hscore.zbx'));
// The native run reached the entry and saved what it was given: the plan holds.
const entryOf = (b, t, e) => [0, 1, 2, 3, 4].map((k) => b.readInt32LE(200 * t + 20 * e + 4 * k));
{
  const [i1, i2, i3, score, check] = entryOf(savedTable, 1, 9);
  if (String.fromCharCode(i1, i2, i3) !== 'CAB' || score !== 5000 || check !== ~(i1 + i2 + i3 + score))
    fail(`tavro-headless saved ${[i1, i2, i3, score, check]} as the Tavro table's best entry`);
  const second = entryOf(savedTable2, 1, 9);
  if (String.fromCharCode(...second.slice(0, 3)) !== 'BBD' || second[3] !== 5000)
    fail(`tavro-headless saved ${second} as the second entry`);
}

// ---- the page from a local server -------------------------------------------------------
server = await serve(dist);
const url = server.url;

const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(tmp, 'profile')}`,
  '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
browser = await puppeteer.launch({executablePath: CHROMIUM, args, headless: 'new'});
const page = await browser.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));
page.on('dialog', (d) => { errors.push(`message box: ${d.message()}`); d.dismiss(); });
// A page wider than the frame's aspect: the picture is letterboxed and every position is mapped.
const VW = 1000, VH = 700;
await page.setViewport({width: VW, height: VH, hasTouch: true});
const cdp = await page.target().createCDPSession();

const until = async (what, test, ms = 20000) => {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await test()) return;
    if (errors.length) fail(`${what}: ${errors.join('; ')}`);
    await sleep(100);
  }
  fail(`timed out: ${what}`);
};
const open = async () => {
  await page.goto(url);
  await until('the first frame', () => page.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)), 60000);
};
await open();
const firstLoadMs = await page.evaluate(() => Module.tavroFirstFrameMs);

// Hash of a frame region as the canvas shows it (FNV-1a over RGBA).
const hash = (x, y, w, h) => page.evaluate((x, y, w, h) => {
  const d = Module.tavroFrameCanvas.getContext('2d').getImageData(x, y, w, h).data;
  let v = 2166136261;
  for (let i = 0; i < d.length; ++i) v = Math.imul(v ^ d[i], 16777619);
  return v >>> 0;
}, x, y, w, h);
const pixels = (x, y, w, h) => page.evaluate((x, y, w, h) => {
  const d = Module.tavroFrameCanvas.getContext('2d').getImageData(x, y, w, h).data;
  let s = '';
  for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return btoa(s);
}, x, y, w, h);
const waitChange = (what, region, before, ms) =>
  until(what, async () => (await hash(...region)) !== before, ms);
const waitStable = async (what, region) => {
  let last = await hash(...region), same = 0;
  await until(what, async () => {
    const h = await hash(...region);
    same = h === last ? same + 1 : 0;
    last = h;
    return same >= 5;
  });
  return last;
};

// Page positions of frame pixels through the letterbox (the same geometry as the backend's).
const scale = Math.min(VW / 800, VH / 600);
const view = {w: Math.floor(800 * scale), h: Math.floor(600 * scale)};
view.x = (VW - view.w) >> 1;
view.y = (VH - view.h) >> 1;
const px = (fx, fy) => [view.x + (fx + 0.5) * view.w / 800, view.y + (fy + 0.5) * view.h / 600];
const click = async (fx, fy) => {
  await page.mouse.move(...px(fx, fy));
  await sleep(60);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await sleep(150);
};
// Held over a few frames: the game polls key state once a frame.
const key = async (k) => { await page.keyboard.down(k); await sleep(100); await page.keyboard.up(k); await sleep(200); };
const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(([fx, fy]) => { const [x, y] = px(fx, fy); return {x, y}; })});
const tapPage = async (x, y) => {
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(200);
};
// The key pad: hidden until the page's first touch; a tap on a button is the key pressed, held
// as long as the finger stays. Its buttons by name, at their centres (the topmost element there).
const padShown = () => page.evaluate(() => getComputedStyle(document.getElementById('tavro-keys')).display !== 'none');
const tapPad = async (name) => {
  const at = await page.evaluate((n) => {
    const b = document.querySelector(`#tavro-keys [aria-label="${n}"]`), r = b.getBoundingClientRect();
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    return document.elementFromPoint(x, y) === b ? [x, y] : null;
  }, name);
  if (!at) fail(`the key pad's ${name} is not the topmost element at its centre`);
  await tapPage(...at);
};

// ---- the first panel, pixel for pixel the native frame ----------------------------------
const PANEL = [OX, OY, PW, PH];
await waitStable('the first panel settles', PANEL);
// Channel values of the canvas region that differ from the native frame's: their count and box.
const differing = async (png, [x0, y0, w, h]) => {
  const got = Buffer.from(await pixels(x0, y0, w, h), 'base64');
  let n = 0, box = [w, h, -1, -1];
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w * 3; ++x)
      if (got[y * w * 3 + x] !== png.rgb[(y0 + y) * png.w * 3 + x0 * 3 + x]) {
        ++n;
        box = [Math.min(box[0], x / 3 | 0), Math.min(box[1], y), Math.max(box[2], x / 3 | 0), Math.max(box[3], y)];
      }
  return {n, box: [x0 + box[0], y0 + box[1], x0 + box[2], y0 + box[3]]};
};
const differences = async (png, region) => {
  const {n, box} = await differing(png, region);
  return n ? `${n} (in ${box[0]},${box[1]} to ${box[2]},${box[3]})` : 0;
};
const shown = Buffer.from(await pixels(...PANEL), 'base64');
// The top strip of the panel, the same over either game: the panel is open when it shows.
const STRIP = [OX + 10, OY + 10, PW - 20, 60];
const panelStrip = await hash(...STRIP);
let differ = await differences(panelRef, PANEL);
if (differ) fail(`the first panel: ${differ} channel values differ from tavro-headless's frame`);
const layout = await page.evaluate(() => {
  const c = Module.canvas;
  return {w: c.width, h: c.height, cssW: parseFloat(c.style.width), left: parseFloat(c.style.left),
          cursor: c.style.cursor};
});
if (layout.w % 800 || layout.h % 600 || layout.cssW !== view.w || layout.left !== view.x)
  fail(`canvas ${layout.w}x${layout.h} at css ${layout.left}+${layout.cssW}, expected ${view.x}+${view.w}`);
if (layout.cursor !== 'none') fail('the system pointer is not hidden over the canvas');

// ---- sound: the mixer's output heard while the music plays --------------------------------
// Blocks that the output path played (the worklet's reports, or the processor's blocks) held
// the music, on the path expected; returns the page's sound figures.
const soundCheck = async (p, path, why = /^$/) => {
  await until(`the music is heard (${path})`, () => p.evaluate(() => (Module.tavroHeardBlocks || 0) > 20 &&
                                                               Module.tavroAudioLevel > 0.003));
  const s = await p.evaluate(() => Module.tavroAudioStats());
  if (s.path !== path || !why.test(s.why)) fail(`sound went the ${s.path} way (${s.why}), expected ${path}`);
  return s;
};
const sound = await soundCheck(page, 'worklet');

// ---- a music track chosen in the picker (a modal screen of its own) -------------------------
const TRACK = '/user/data/sounds/themes/theme.zbx';
const blues = fs.readFileSync(path.join(data, 'sounds/themes/blues.vag'));
// A file's length and FNV-1a hash, in the page (`on`, the test's page by default) and of bytes here.
const fileHash = (p, on = page) => on.evaluate((p) => {
  try {
    const d = Module.FS.readFile(p);
    let v = 2166136261;
    for (let i = 0; i < d.length; ++i) v = Math.imul(v ^ d[i], 16777619);
    return `${d.length}:${v >>> 0}`;
  } catch (e) { return null; }
}, p);
const bytesHash = (d) => {
  let v = 2166136261;
  for (const b of d) v = Math.imul(v ^ b, 16777619);
  return `${d.length}:${v >>> 0}`;
};
const bluesHash = bytesHash(blues);
const panelRows = await hash(...PANEL);
await click(250, 368);
await waitChange('Select Music Track opens the picker', PANEL, panelRows);
await sleep(300);
await click(430, 192);
await until('the chosen track is the working copy', async () => (await fileHash(TRACK)) === bluesHash);
await page.mouse.move(...px(0, 0));  // the game's pointer off the panel, where it was
await until('the panel is back', async () => (await hash(...PANEL)) === panelRows);

// ---- Tavro: Escape closes the panel, then a hand is played with clicks ---------------------
const STATUS = [0, 581, 200, 18];
const CARD = [15, 8, 90, 104];
const panel = await hash(...PANEL);
// Frame time of the deal that follows, against the native program's frames of it.
const s0 = await page.evaluate(() => Module.tavroStats());
await key('Escape');
await waitChange('Escape closes the panel', PANEL, panel);
await waitStable('the status prompt settles', STATUS);
await page.mouse.move(...px(700, 300));  // the game's pointer off the first card
await waitStable('the first card settles', CARD);
// The same 300 frames from the Escape on as the native runs measure: the deal, then the table.
const MEASURED = 300;
await until('300 frames since the Escape', () => page.evaluate((n) => Module.tavroStats().frames >= n,
                                                               s0.frames + MEASURED), 60000);
const s1 = await page.evaluate(() => Module.tavroStats());
const frames = s1.frames - s0.frames;
const part = (k) => (s1[k] - s0[k]) / frames;
const webMs = part('drawMs') + part('convertMs') + part('putMs');
for (const [what, region] of [['pay table', [493, 390, 307, 172]], ['bank and stake', [250, 572, 550, 28]]]) {
  differ = await differences(tableRef, region);
  if (differ) fail(`the ${what}: ${differ} channel values differ from tavro-headless's frame`);
}
const card = await hash(...CARD);
await click(60, 60);
await click(153, 170);
if ((await hash(...CARD)) === card) fail('a click on a card does not mark it');
// The inside of grid card (row, col), clear of the selection frame; the hand row is drawn at row 4.
const cell = (r, c) => [34 + 93 * c, 21 + 110 * r, 56, 74];
const faceDown = async (r, c) => (await differing(tableRef, cell(r, c))).n === 0;
const faceUp = async (r, c) => (await differing(tableRef, cell(r, c))).n > 56 * 74 * 3 / 2;
const PROMPT = [0, 575, 470, 25];
const promptOf = async (png) => (await differing(png, PROMPT)).n === 0;
await click(...DEAL);
await page.mouse.move(...px(...AWAY));
// Exactly the two cards chosen are turned over, and the prompt asks for the hand.
await until('DEAL turns over the two cards chosen and starts the hand phase', async () =>
  await promptOf(handRef) && await faceUp(0, 0) && await faceUp(1, 1) && await faceDown(0, 1) && await faceDown(1, 0));
const turned = await pixels(...cell(0, 0));
for (const [x, y] of HAND_PICKS) await click(x, y);
await click(...DEAL);
await page.mouse.move(...px(...AWAY));
// The five cards chosen lie face up in the hand row, the first the one turned at (0, 0).
await until('DEAL with five cards lays them in the hand row and shows the result', async () => {
  if (!await promptOf(resultRef)) return false;
  for (let c = 0; c < 5; ++c) if (!await faceUp(4, c)) return false;
  return (await pixels(...cell(4, 0))) === turned;
});

// ---- the panel by long press; its game button starts Solitaire ----------------------------
if (await padShown()) fail('the key pad shows before any touch');
await touch('touchStart', [[600, 300]]);
await sleep(800);
await touch('touchEnd', []);
await until('a long press opens the panel', async () => (await hash(...STRIP)) === panelStrip);
if (!await padShown()) fail('the key pad is not shown after a touch');
await sleep(500);
const ROWS = [OX + 20, OY + 100, 240, 40];
const tavroRows = await hash(...ROWS);
// The panel's Solitaire button by a tap.
await touch('touchStart', [[OX + 47, OY + 373]]);
await sleep(80);
await touch('touchEnd', []);
await until('a tap on Solitaire opens its panel', async () => (await hash(...ROWS)) !== tavroRows);
await sleep(500);
const solPanel = await hash(...PANEL);
await key('Escape');
await waitChange('Escape closes the Solitaire panel', PANEL, solPanel);
const BOARD = [55, 205, 690, 230];
await waitStable('the Solitaire deal settles', BOARD);

// A mouse drag from the stock onto the waste turns cards over; then the same by touch.
const WASTE = [379, 465, 160, 110];
await page.mouse.move(...px(424, 520));
await sleep(300);
let waste = await hash(...WASTE);
await page.mouse.move(...px(252, 520));
await page.mouse.down();
await sleep(150);
await page.mouse.move(...px(330, 520), {steps: 4});
await page.mouse.move(...px(424, 520), {steps: 4});
await sleep(150);
await page.mouse.up();
await waitChange('a mouse drag from the stock moves cards to the waste', WASTE, waste, 5000);
await sleep(500);
waste = await hash(...WASTE);
await touch('touchStart', [[252, 520]]);
for (const x of [280, 330, 380, 424]) { await sleep(40); await touch('touchMove', [[x, 520]]); }
await sleep(150);
await touch('touchEnd', []);
await waitChange('a touch drag from the stock moves cards to the waste', WASTE, waste, 5000);
await sleep(300);
// A two-finger tap opens the panel; the key pad's Esc closes it again.
await touch('touchStart', [[300, 300], [400, 300]]);
await sleep(80);
await touch('touchEnd', []);
await until('a two-finger tap opens the panel', async () => (await hash(...STRIP)) === panelStrip);
await sleep(500);
const solOpen = await hash(...PANEL);
await tapPad('Escape');
await waitChange('Escape closes the panel', PANEL, solOpen);

// The sound figures over the play since the first panel, before the reload starts anew.
const soundPlayed = await page.evaluate(() => Module.tavroAudioStats());

// ---- a save kept over a reload --------------------------------------------------------------
// The chosen track's working copy was written to IndexedDB; after a reload it is read back
// from there, and the first panel is shown again.
await until('the working copy is saved', () => page.evaluate(() => (Module.tavroSaves || 0) > 0));
// The pointer off the panel: the new page may be sent a move to where the mouse was last.
await page.mouse.move(...px(...AWAY));
await open();
const reloaded = await fileHash(TRACK);
if (reloaded !== bluesHash) fail(`the chosen track did not survive the reload (${reloaded}, expected ${bluesHash})`);
await waitStable('the panel after the reload', PANEL);
if (Buffer.from(await pixels(...PANEL), 'base64').compare(shown) !== 0) fail('the table after the reload differs');
const firstFrameMs = await page.evaluate(() => Module.tavroFirstFrameMs);

// The menu button beside the picture (a page wide enough for it in the margin; on this one it
// would lie over the picture, and shows there only once the page is touched) opens the panel as
// a right click does.
const reopened = await hash(...PANEL);
await key('Escape');
await waitChange('Escape closes the panel after the reload', PANEL, reopened);
await page.setViewport({width: 1100, height: VH, hasTouch: true});
await until('the menu button beside the picture', () => page.evaluate(() =>
  document.getElementById('tavro-menu').getBoundingClientRect().left >= Module.canvas.getBoundingClientRect().right));
await sleep(500);
await page.click('#tavro-menu');
await until('the menu button opens the panel', async () => (await hash(...STRIP)) === panelStrip);
await sleep(500);

// A page twice the frame: the canvas is redrawn whole at twice the size, pixel for pixel.
await page.setViewport({width: 1600, height: 1200, hasTouch: true});
await until('the canvas follows the page', () => page.evaluate(() => Module.canvas.width === 1600));
await sleep(300);
const sharp = await page.evaluate(() => {
  const f = Module.tavroFrameCanvas.getContext('2d').getImageData(0, 0, 800, 600).data;
  const c = Module.canvas.getContext('2d').getImageData(0, 0, 1600, 1200).data;
  let off = 0;
  for (let y = 0; y < 1200; ++y)
    for (let x = 0; x < 1600; ++x)
      for (let k = 0; k < 3; ++k)
        if (c[(y * 1600 + x) * 4 + k] !== f[((y >> 1) * 800 + (x >> 1)) * 4 + k]) ++off;
  return {off, rendering: Module.canvas.style.imageRendering};
});
if (sharp.off || sharp.rendering !== 'pixelated')
  fail(`at twice the size: ${sharp.off} channel values off the frame, image-rendering ${sharp.rendering}`);
await page.setViewport({width: VW, height: VH, hasTouch: true});
await sleep(300);

// ---- Exit in the panel ends the game: a plain ended page -----------------------------------
await click(OX + 353 + (EW >> 1), OY + 353 + (EH >> 1));
await until('Exit ends the game', () => page.evaluate(() => Module.tavroEnded === true));
const ended = await page.evaluate(() => ({
  code: Module.tavroExitCode, text: document.getElementById('tavro-message').textContent,
  canvas: Module.canvas.style.display}));
if (ended.code !== 1 || !/The game has ended/.test(ended.text) || ended.canvas !== 'none')
  fail(`after Exit: ${JSON.stringify(ended)}`);
if (errors.length) fail(errors.join('; '));

const nativeMsPerFrame = nativeFrameMs('@frame 10 key 27 down\n@frame 12 key 27 up\n', 12, 12 + frames);
// ---- a browser without what the game needs gets a plain message, not a blank page -------------
for (const [what, hide] of [['WebAssembly', 'delete window.WebAssembly;'],
                            ['IndexedDB', "Object.defineProperty(window, 'indexedDB', {get: () => undefined});"]]) {
  const lacking = await browser.newPage();
  await lacking.evaluateOnNewDocument(hide);
  await lacking.goto(url);
  await sleep(500);
  const text = await lacking.evaluate(() => {
    const m = document.getElementById('tavro-message');
    return m.style.display === 'none' ? '' : m.textContent;
  });
  if (!text.includes(`no ${what}`)) fail(`a browser without ${what} shows "${text}"`);
  await lacking.close();
}

// ---- sound through the ScriptProcessor: asked for, with no worklet, with a worklet that fails --
const scriptSound = [];
for (const [why, query, hide] of [
  ['asked for', '?audio=script', ''], ['no AudioWorklet', '', 'delete window.AudioWorkletNode;'],
  ['the worklet failed', '', "AudioWorklet.prototype.addModule = () => Promise.reject(new Error('refused'));"]]) {
  const p = await browser.newPage();
  p.on('pageerror', (e) => errors.push(e.message));
  if (hide) await p.evaluateOnNewDocument(hide);
  await p.goto(url + query);
  scriptSound.push(await soundCheck(p, 'script', new RegExp(why)));
  await p.close();
}
// Without the autoplay switch: the output waits, silent, for the first click (run.sh ends this
// browser with the rest should a step fail).
{
  const quiet = await puppeteer.launch({executablePath: CHROMIUM, headless: 'new',
    args: args.filter((a) => !a.startsWith('--autoplay-policy') && !a.startsWith('--user-data-dir'))
      .concat(`--user-data-dir=${path.join(tmp, 'quiet')}`)});
  const p = await quiet.newPage();
  p.on('pageerror', (e) => errors.push(e.message));
  await p.setViewport({width: VW, height: VH});
  // Read without a user gesture (page.evaluate would lend one, and with it the autoplay).
  const session = await p.target().createCDPSession();
  const read = async (expression) =>
    (await session.send('Runtime.evaluate', {expression, returnByValue: true})).result.value;
  await p.goto(url);
  await until('the worklet is loaded', () => read(`!!window.Module && Module.tavroFirstFrameMs > 0 &&
                                                   Module.tavroAudioStats?.().path === 'worklet'`), 60000);
  await sleep(500);
  const before = await read('Module.tavroAudioStats()');
  if (before.state !== 'suspended' || before.heardBlocks !== 0) fail(`before a click: ${JSON.stringify(before)}`);
  await p.mouse.click(...px(795, 300));  // the table's right edge, beside the panel
  await soundCheck(p, 'worklet');
  await quiet.close();
}
// ---- a high score played to, spelled with the keys, kept in IndexedDB over a reload ----------
// From the first panel of a page just opened: the risk level's last button, a first hand
// turning 13 cards over, which tells the seed; then the second hand of the plan takes the first
// 5000-point mark.
const faceShown = (i) => pixels(...inside(i));
const settled = async () => { for (let i = 0; i < 25; ++i) if (!await faceDown((i / 5) | 0, i % 5)) return false; return true; };
const tapCells = async (cells) => { for (const i of cells) await click(...cellCentre(i)); await click(...DEAL); await page.mouse.move(...px(...AWAY)); };
const playToNameEntry = async (entryPng) => {
  await waitStable('the first panel settles for the high score', PANEL);
  await click(...RISK_TOP);
  await page.mouse.move(...px(...AWAY));
  await until('the highest risk level deals a new game', settled);
  await tapCells(FACE_CELLS);
  const up = [];
  await until('DEAL turns the 13 cards over', async () => {
    for (const i of FACE_CELLS) if (!await faceUp((i / 5) | 0, i % 5)) return false;
    return true;
  });
  await sleep(300);
  for (const i of FACE_CELLS) up.push(await faceShown(i));
  // The seeds whose deal shows these faces: a card with a native face shows that face, any other
  // card none of them.
  const known = new Set(faces.values());
  const seeds = [];
  for (let k = 0; k < 55; ++k) {
    const deck = deckAfter(k * 13, SHUFFLES);
    if (FACE_CELLS.every((i) => faces.has(deck[i]) ? faces.get(deck[i]) === up[i] : !known.has(up[i]))) seeds.push(k * 13);
  }
  if (seeds.length !== 1) fail(`the 13 faces fit ${seeds.length} seeds (${seeds})`);
  const deck = deckAfter(seeds[0], SHUFFLES);
  const plan = handPlan(deck.slice(0, 25), deck.slice(25, 50));
  await tapCells(plan.junk);
  await until('the first hand shows its result', () => promptOf(resultRef));
  await click(...DEAL);
  await page.mouse.move(...px(...AWAY));
  await until('the second hand is dealt', settled);
  await tapCells([plan.reveal]);
  const r = (plan.reveal / 5) | 0, c = plan.reveal % 5;
  await until('the second hand turns its card over', () => faceUp(r, c));
  await sleep(300);
  if (faces.has(deck[25 + plan.reveal]) && (await faceShown(plan.reveal)) !== faces.get(deck[25 + plan.reveal]))
    fail('the second hand does not hold the card its seed deals');
  await tapCells(plan.best);
  // Two pairs at the highest stake: the name entry over the table, its other rows as the native ones.
  await until('two pairs take the 5000-point mark and show the name entry', async () =>
    (await differing(entryPng, TOP_ROWS)).n === 0);
};
const SCORES = '/user/data/hscore.zbx';
const storedTable = () => page.evaluate((file) => new Promise((done) => {
  // IDBFS keeps each file of the folder mounted at /user under its path.
  const db = indexedDB.open('/user');
  db.onerror = () => done('no database');
  db.onsuccess = () => {
    try {
      const get = db.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => {
        db.result.close();
        const c = get.result && get.result.contents;
        done(c ? btoa(String.fromCharCode(...new Uint8Array(c))) : 'no file');
      };
      get.onerror = () => { db.result.close(); done('no file'); };
    } catch (e) { db.result.close(); done(String(e)); }
  };
}), SCORES);
const tableNow = () => page.evaluate((file) => {
  try { return btoa(String.fromCharCode(...Module.FS.readFile(file))); } catch (e) { return null; }
}, SCORES);
const saveWith = async (keys, table, what) => {
  const saves = await page.evaluate(() => Module.tavroSaves || 0);
  for (const k of keys) await (typeof k === 'function' ? k() : key(k));
  await until(`${what} is written back to IndexedDB`, () => page.evaluate((n) => (Module.tavroSaves || 0) > n, saves));
  const stored = await storedTable();
  if (stored !== table.toString('base64'))
    fail(`${what}: IndexedDB holds ${stored.length > 40 ? Buffer.from(stored, 'base64').toString('hex').slice(0, 400) : stored}, not the native table`);
};
// Two tabs: B opened first, at its first panel; then A (this page) stores a high score and a track.
const tabB = await browser.newPage();
tabB.on('pageerror', (e) => errors.push(`tab B: ${e.message}`));
tabB.on('dialog', (d) => { errors.push(`tab B: message box: ${d.message()}`); d.dismiss(); });
await tabB.setViewport({width: VW, height: VH});
await tabB.goto(url);
await until('tab B shows its first frame', () => tabB.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)), 60000);
await page.bringToFront();
await open();
await playToNameEntry(entryRef);
// "CAB" spelled with the arrows, stored with Enter: the table the native run saved.
await saveWith(['ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowUp', 'Enter'], savedTable, 'the entry "CAB 5000"');
{
  // A chooses the first track of the picker (a WAV, converted into the working copy).
  await sleep(500);
  const table = await hash(...PANEL);
  await key('Escape');
  await waitChange('tab A: Escape opens the panel', PANEL, table);
  await sleep(500);
  const rows = await hash(...PANEL);
  await click(250, 368);
  await waitChange('tab A: Select Music Track opens the picker', PANEL, rows);
  await sleep(300);
  const savesA = await page.evaluate(() => Module.tavroSaves || 0);
  await click(430 - 228, 192);
  await until('tab A stores the track', () => page.evaluate((n) => (Module.tavroSaves || 0) > n, savesA));
  const trackA = await fileHash(TRACK);
  if (trackA === bluesHash) fail('tab A: the track chosen is still the one chosen before');
  // B, which read the user's files before either save, switches to Solitaire: its location
  // rewrites the ambience's working copy.
  await tabB.bringToFront();
  const savesB = await tabB.evaluate(() => Module.tavroSaves || 0);
  const [bx, by] = px(OX + 47, OY + 373);
  await tabB.mouse.click(bx, by);
  await until('tab B stores its location\'s ambience', () => tabB.evaluate((n) => (Module.tavroSaves || 0) > n, savesB));
  await sleep(500);
  // IndexedDB holds B's ambience (a new tab's own start-up rewrites it).
  const room = fs.readFileSync(path.join(data, 'sounds/envir/room.vag'));
  const storedAmbience = await tabB.evaluate((file) => new Promise((done) => {
    const db = indexedDB.open('/user');
    db.onsuccess = () => {
      const get = db.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => {
        db.result.close();
        if (!get.result) { done(null); return; }
        const d = new Uint8Array(get.result.contents);
        let v = 2166136261;
        for (let i = 0; i < d.length; ++i) v = Math.imul(v ^ d[i], 16777619);
        done(`${d.length}:${v >>> 0}`);
      };
    };
    db.onerror = () => done(null);
  }), '/user/data/sounds/envir/envir.zbx');
  let roomHash = 2166136261;
  for (const b of room) roomHash = Math.imul(roomHash ^ b, 16777619);
  if (storedAmbience !== `${room.length}:${roomHash >>> 0}`)
    fail(`two tabs: IndexedDB holds ${storedAmbience} as the ambience, not what tab B stored`);
  // A new tab has A's entry and track.
  const tabC = await browser.newPage();
  tabC.on('dialog', (d) => { errors.push(`new tab: message box: ${d.message()}`); d.dismiss(); });
  await tabC.goto(url);
  await until('a new tab shows its first frame', () => tabC.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)), 60000);
  const inC = {scores: await fileHash('/user/data/hscore.zbx', tabC), track: await fileHash(TRACK, tabC)};
  const want = bytesHash(savedTable);
  if (inC.scores !== want || inC.track !== trackA)
    fail(`two tabs: the new tab holds ${JSON.stringify(inC)}; expected A's table (${want}) and track (${trackA})`);
  console.log('two tabs (B opened first, A stores a high score and a track, then B its location): IndexedDB holds B\'s ' +
              'ambience, and a new tab has A\'s entry and track');
  await tabC.close();
  await tabB.close();
  await page.bringToFront();
}
// After a reload the table is read back before the game starts, and the next name entry shows
// the entry a row lower as the native one does.
await open();
if ((await tableNow()) !== savedTable.toString('base64')) fail('the high score table did not survive the reload');
if (await padShown()) fail('the key pad shows on a fresh page before any touch');
await playToNameEntry(entry2Ref);
if (await padShown()) fail('the key pad shows after play by mouse alone');
// A phone on its side: the first touch (on the bar beside the picture) shows the pad, in that
// bar, clear of the picture, the menu button and the page's edges.
const placed = async (w, h, where) => {
  await page.setViewport({width: w, height: h, hasTouch: true});
  await until(`the canvas follows a ${w}x${h} page`, () => page.evaluate((w) => parseFloat(Module.canvas.style.width) <= w, w));
  if (!await padShown()) await tapPage(4, h / 2);
  const r = await page.evaluate(() => {
    const box = (el) => { const b = el.getBoundingClientRect(); return {l: b.left, t: b.top, r: b.right, b: b.bottom}; };
    return {pad: box(document.getElementById('tavro-keys')), canvas: box(Module.canvas),
            menu: box(document.getElementById('tavro-menu')),
            cells: [...document.querySelectorAll('#tavro-keys button')].map((b) => Math.min(b.offsetWidth, b.offsetHeight))};
  });
  const apart = (a, b) => a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t;
  if (!apart(r.pad, r.canvas) || !apart(r.pad, r.menu) || r.pad.l < 0 || r.pad.t < 0 || r.pad.r > w ||
      r.pad.b > h || !where(r.pad, r.canvas) || r.cells.length !== 6 || Math.min(...r.cells) < 40)
    fail(`the key pad on a ${w}x${h} page: ${JSON.stringify(r)}`);
};
await placed(844, 390, (pad, canvas) => pad.l >= canvas.r);
// No mouse event, click or focus comes of the taps, and the page does not scroll.
await page.evaluate(() => {
  window.padMouse = [];
  for (const t of ['mousedown', 'mouseup', 'click', 'focusin'])
    window.addEventListener(t, (e) => window.padMouse.push(t), true);
});
const [UP, DOWN, LEFT, RIGHT] = ['Up', 'Down', 'Left', 'Right'].map((n) => () => tapPad(n));
// Held upright: the pad below the picture; its Enter stores the entry.
const upright = async () => { await placed(390, 844, (pad, canvas) => pad.t >= canvas.b); await tapPad('Enter'); };
await saveWith([UP, RIGHT, UP, UP, RIGHT, UP, UP, UP, LEFT, DOWN, upright], savedTable2, 'the entry "BBD" tapped on the key pad');
const after = await page.evaluate(() => ({mouse: window.padMouse, focus: document.activeElement.tagName,
                                           scroll: [window.scrollX, window.scrollY]}));
if (after.mouse.length || after.focus !== 'BODY' || after.scroll[0] || after.scroll[1])
  fail(`the key pad's taps: ${JSON.stringify(after)}`);

const size = (f) => fs.statSync(path.join(dist, f)).size;
const named = (re) => fs.readdirSync(dist).find((f) => re.test(f));
const mb = (n) => (n / 1048576).toFixed(2) + ' MiB';
const [wasmFile, jsFile] = [named(/^tavro\.\w+\.wasm$/), named(/^tavro\.\w+\.js$/)];
const content = JSON.parse(fs.readFileSync(path.join(dist, named(/^content\.\w+\.json$/)), 'utf8'));
const asFetched = content.files.reduce((s, f) => s + (f[3] || f[1]), 0);
console.log(`browser frame ${webMs.toFixed(3)} ms (${frames} frames of the deal and the table: draw, compare and convert, put) / native headless frame ` +
            `${nativeMsPerFrame.toFixed(3)} ms = ${(webMs / nativeMsPerFrame).toFixed(2)} (draw ${part('drawMs').toFixed(3)}, ` +
            `compare and convert ${part('convertMs').toFixed(3)}, put ${part('putMs').toFixed(3)} ms)`);
console.log(`sizes: ${wasmFile} ${mb(size(wasmFile))} (gzip ${mb(size(wasmFile + '.gz'))}), ${jsFile} ` +
            `${mb(size(jsFile))} (gzip ${mb(size(jsFile + '.gz'))}); content ${content.files.length} files, ` +
            `${mb(content.files.reduce((s, f) => s + f[1], 0))} (${mb(asFetched)} as fetched, precompressed where it pays), ` +
            `the start-up pack ${content.pack.files.length} of them, ${mb(content.pack.size)} (${mb(content.pack.gz || content.pack.size)})`);
console.log(`page load to first frame: ${firstLoadMs.toFixed(0)} ms, after a reload ${firstFrameMs.toFixed(0)} ms ` +
            `(local server)`);
const ms = (v) => v.toFixed(1);
for (const s of [soundPlayed, scriptSound[0]])
  console.log(`sound (${s.path}, ${s.rate} Hz): ${ms(s.latencyMs)} ms output latency = ${ms(s.aheadMs)} ms mixed ahead + ` +
              `${ms(s.baseLatencyMs)} base + ${ms(s.outputLatencyMs)} output`);
console.log(`worklet underruns (render quanta ended with silence): ${sound.underruns} by the first panel's music, ` +
            `${soundPlayed.underruns - sound.underruns} in the play after it; ${soundPlayed.dropped} blocks dropped`);
clearTimeout(watchdog);
await browser.close();
server.close();
cleanUp();
console.log('ok');
