// Key play in the browser: the canvas holds the focus as an application with a label, the live
// region beside it follows the focus (read through the page and through the accessibility tree),
// the keys move over the panel and play a Tavro hand, and a game controller (the Gamepad API,
// here a stand-in the page is given) moves and acts as the keys do.
//   node keys_test.mjs DIST
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import puppeteer from 'puppeteer-core';
import {serve} from './server.mjs';

const [dist] = process.argv.slice(2).map((a) => path.resolve(a));

// The glue's key numbers, under node: a letter is the one the layout gives (Colemak's D lies where
// QWERTY has G), without a Latin letter the key's place; the signs by their keys or characters.
{
  const source = fs.readFileSync(new URL('../../src/platform/web/tavro_web.js', import.meta.url), 'utf8');
  const glue = {mergeInto: () => {}, LibraryManager: {library: {}}};
  vm.createContext(glue);
  vm.runInContext(source, glue);
  const W = glue.TavroWebLibrary.$TavroWeb;
  const cases = [
    [{code: 'KeyD', key: 'd'}, 68], [{code: 'KeyG', key: 'd'}, 68], [{code: 'KeyD', key: 's'}, 83],
    [{code: 'KeyS', key: 'R'}, 82], [{code: 'KeyD', key: '\u0432'}, 68], [{code: 'KeyH'}, 72],
    [{code: 'ArrowDown', key: 'ArrowDown'}, 40], [{code: 'Equal', key: '='}, 187],
    [{code: 'BracketRight', key: '+'}, 187], [{code: 'NumpadSubtract', key: '-'}, 109],
  ];
  for (const [e, vk] of cases)
    if (W.keyCode(e) !== vk) {
      console.error(`web keys test: key ${JSON.stringify(e)} gave ${W.keyCode(e)}, not ${vk}`);
      process.exit(1);
    }
  // What is said goes to the live region, and aloud with ?speak; a message box's words go aloud
  // with ?speak only, as a screen reader reads the alert itself.
  const region = {textContent: ''};
  const spoken = [];
  Object.assign(glue, {
    TavroWeb: W, UTF8ToString: (t) => t, document: {getElementById: (id) => (id === 'tavro-speech' ? region : null)},
    window: {speechSynthesis: {cancel: () => {}, speak: (u) => spoken.push(u.text)},
             SpeechSynthesisUtterance: function(text) { this.text = text; }},
  });
  const lib = glue.TavroWebLibrary;
  const said = [];
  for (const [call, text, asked] of [['tavro_web_speak', 'Deal', 0], ['tavro_web_speak_box', 'Sound File x Not There..', 0],
                                     ['tavro_web_speak_box', 'Sound File y Not There..', 1], ['tavro_web_speak', 'Stock', 1]]) {
    lib[call](text, asked);
    said.push(`${region.textContent}|${spoken.join('/')}`);
  }
  const want = ['Deal|', 'Deal|', 'Deal|Sound File y Not There..', 'Stock|Sound File y Not There../Stock'];
  if (JSON.stringify(said) !== JSON.stringify(want)) {
    console.error(`web keys test: the live region and the speech gave ${JSON.stringify(said)}, not ${JSON.stringify(want)}`);
    process.exit(1);
  }
}
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-keys-'));
let browser = null, server = null;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(what) {
  console.error(`web keys test: ${what}`);
  if (browser) browser.process()?.kill('SIGKILL');
  fs.rmSync(tmp, {recursive: true, force: true});
  process.exit(1);
}
const watchdog = setTimeout(() => fail('watchdog: the run took over 120 s'), 120000);

server = await serve(dist);
const url = server.url;

const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(tmp, 'profile')}`,
  '--autoplay-policy=no-user-gesture-required', '--force-renderer-accessibility'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
browser = await puppeteer.launch({executablePath: CHROMIUM, args, headless: 'new'});
const page = await browser.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));
page.on('dialog', (d) => { errors.push(`message box: ${d.message()}`); d.dismiss(); });
await page.setViewport({width: 1000, height: 700});
// A game controller the page finds through the Gamepad API: standard layout, 17 buttons, 4 axes.
await page.evaluateOnNewDocument(() => {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  window.testPad = {index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0, buttons,
                    axes: [0, 0, 0, 0]};
  navigator.getGamepads = () => [window.testPad, null, null, null];
});

const until = async (what, test, ms = 20000) => {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await test()) return;
    if (errors.length) fail(`${what}: ${errors.join('; ')}`);
    await sleep(50);
  }
  fail(`timed out: ${what}`);
};
const said = () => page.evaluate(() => document.getElementById('tavro-speech').textContent.replace(/\u00a0$/, ''));
// Waits until the live region says `text`.
const hears = (text, ms) => until(`the live region saying "${text}" (it says "...")`, async () => (await said()) === text, ms)
  .catch(async () => fail(`the live region says "${await said()}", not "${text}"`));
const press = async (key) => {
  await page.keyboard.down(key);
  await sleep(120);
  await page.keyboard.up(key);
  await sleep(80);
};
const padButton = async (index) => {
  await page.evaluate((i) => { testPad.buttons[i] = {pressed: true, touched: true, value: 1}; }, index);
  await sleep(150);
  await page.evaluate((i) => { testPad.buttons[i] = {pressed: false, touched: false, value: 0}; }, index);
  await sleep(100);
};
const padStick = async (axis, value) => {
  await page.evaluate((a, v) => { testPad.axes[a] = v; }, axis, value);
  await sleep(150);
  await page.evaluate((a) => { testPad.axes[a] = 0; }, axis);
  await sleep(100);
};

await page.goto(url);
await until('the first frame', () => page.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)), 60000);

// A page with no room beside the picture for the menu button: for mouse and key players (no touch
// yet) it stays off the picture, whose top left corner holds the first Tavro card's index; the
// first touch brings it, over that corner.
const menuBox = () => page.evaluate(() => {
  const m = document.getElementById('tavro-menu'), c = Module.canvas.getBoundingClientRect();
  const b = m.getBoundingClientRect(), shown = getComputedStyle(m).visibility === 'visible' && b.width > 0;
  return {shown, over: shown && b.left < c.right && c.left < b.right && b.top < c.bottom && c.top < b.bottom};
});
if ((await menuBox()).over) fail('the menu button covers the picture before any touch');
await page.evaluate(() => window.dispatchEvent(new TouchEvent('touchstart', {touches: []})));
await until('the menu button after a touch', async () => (await menuBox()).over, 2000);

// The canvas: focused, an application with a label and its key help; the live region polite.
const canvas = await page.evaluate(() => {
  const c = document.getElementById('tavro-canvas'), r = document.getElementById('tavro-speech');
  return {focused: document.activeElement === c, role: c.getAttribute('role'), label: c.getAttribute('aria-label'),
          help: document.getElementById(c.getAttribute('aria-describedby'))?.textContent || '',
          live: r.getAttribute('aria-live'), shown: r.getBoundingClientRect().width};
});
if (!canvas.focused) fail('the canvas does not hold the focus');
if (canvas.role !== 'application' || !canvas.label) fail(`canvas role ${canvas.role}, label ${canvas.label}`);
if (!/Arrow keys/.test(canvas.help)) fail(`no key help: ${canvas.help}`);
if (canvas.live !== 'polite' || canvas.shown > 1) fail(`live region ${canvas.live}, ${canvas.shown} px wide`);

// The first panel says itself; the keys move the focus and the region follows.
await hears('Options. Start New Game');
await press('ArrowDown');
await hears('Start New Game');
await press('ArrowDown');
await hears('Point Risk Level 1, 10 points, selected');
await press('ArrowRight');
await hears('Point Risk Level 2, 25 points');
// The same through the accessibility tree, as a screen reader reads the page.
const tree = await page.accessibility.snapshot({interestingOnly: false});
const texts = [];
(function walk(n) { if (!n) return; if (n.name) texts.push(n.name); (n.children || []).forEach(walk); })(tree);
if (!texts.some((t) => t.includes('Point Risk Level 2, 25 points')))
  fail(`the accessibility tree does not hold the focused control: ${texts.slice(0, 20).join(' | ')}`);
if (!texts.includes('Tavro card games')) fail('the accessibility tree has no labelled canvas');
// R says the last words again: the region changes (the same words, told apart) and is read again.
const before = await page.evaluate(() => document.getElementById('tavro-speech').textContent);
await press('KeyR');
await until('R saying the words again', async () =>
  (await page.evaluate(() => document.getElementById('tavro-speech').textContent)) !== before);
if ((await said()) !== 'Point Risk Level 2, 25 points') fail(`R said ${await said()}`);

// A game controller: the D-pad and the stick move as the arrows do.
await padButton(14);  // D-pad left
await hears('Point Risk Level 1, 10 points, selected');
await padStick(1, 0.9);  // left stick down
await hears('Music Volume Off');
await padStick(1, -0.9);
await hears('Point Risk Level 1, 10 points, selected');
await padButton(12);  // D-pad up
await hears('Start New Game');
// A is Enter: a new game starts and the panel closes (its middle no longer shows).
const panelHash = () => page.evaluate(() => {
  const d = Module.tavroFrameCanvas.getContext('2d').getImageData(200, 200, 400, 200).data;
  let v = 2166136261;
  for (let i = 0; i < d.length; ++i) v = Math.imul(v ^ d[i], 16777619);
  return v >>> 0;
});
const open = await panelHash();
await padButton(0);
await until('A closing the panel', async () => (await panelHash()) !== open, 5000);

// A Tavro hand with the keys alone; the region follows each move, pick and deal.
const heardLike = (re, what) => until(what, async () => re.test(await said()), 15000)
  .catch(async () => fail(`${what}: the live region says "${await said()}"`));
await heardLike(/^New hand\. Bank 1,990\. Pick 1 to 13 cards to turn over, then deal$/, 'the new hand');
await press('ArrowDown');  // the mark still shows (no mouse moved): row 2
await hears('Face down, row 2 card 1');
await press('Enter');
await hears('Picked, 1 of 13');
await press('ArrowRight');
await hears('Face down, row 2 card 2');
await press('Space');
await hears('Picked, 2 of 13');
await press('KeyD');
await heardLike(/^Turned over: [A-Za-z ]+, [A-Za-z ]+\. Pick 5 cards for a poker hand, then deal$/, 'the cards turned over');
for (const key of ['Enter', 'ArrowLeft', 'Enter', 'ArrowUp', 'Enter', 'ArrowRight', 'Enter', 'ArrowRight', 'Enter'])
  await press(key);
await hears('Picked, 5 of 5');
for (let i = 0; i < 5; ++i) await press('ArrowDown');
await hears('Deal, plays the hand');
await press('Enter');
await heardLike(/^[A-Z][a-z]+( [a-z]+)*, pays [0-9,]+\. Bank [0-9,]+$/, 'the result');
await press('KeyS');
await heardLike(/^Bank [0-9,]+, to win [0-9,]+, risk 10 points\. Hand: /, 'the whole table');

clearTimeout(watchdog);
await browser.close();
server.close();
fs.rmSync(tmp, {recursive: true, force: true});
console.log('web keys: ok');
