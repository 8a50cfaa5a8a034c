// What the page costs idle at the Tavro table against the native SDL window, in one run under
// Xvfb: % of one core of all Chromium processes (headed, software compositing) and of the native
// game, visible and hidden (the native window minimised; the page hidden also without sound), the
// ratio with its goal (at most 3);
// Chromium's own floor for the same work, part by part; where the time goes, by thread; the
// memory of the page's process as RSS, PSS and private memory beside a canvas-only page's (goal:
// at most 120 MB). A benchmark: it prints, it asserts nothing.
//   node idle_bench.mjs DIST LINUX_BUILD DATA [SECONDS]
// TAVRO_BEFORE=DIST2 measures that page too, in the same browser (before and after a change), the two
// taken in turn TAVRO_ROUNDS times (3 by default then, else once), each figure their mean.
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from './server.mjs';

const [dist, build, data] = process.argv.slice(2, 5).map((a) => path.resolve(a));
const SECS = Number(process.argv[5] || 10);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-idle-'));
const children = [];
const cleanUp = () => { for (const c of children) try { c.kill('SIGKILL'); } catch (e) {} fs.rmSync(tmp, {recursive: true, force: true}); };
process.on('exit', cleanUp);

// ---- CPU: nanoseconds on a CPU of every thread (schedstat), grouped by process kind and thread name
const read = (f) => { try { return fs.readFileSync(f, 'utf8'); } catch (e) { return ''; } };
const tree = (root) => {
  const kids = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    const s = read(`/proc/${d}/stat`);
    if (s) { const pp = Number(s.split(') ')[1].split(' ')[1]); kids.set(pp, [...(kids.get(pp) || []), Number(d)]); }
  }
  const out = [], todo = [root];
  while (todo.length) { const p = todo.pop(); out.push(p); todo.push(...(kids.get(p) || [])); }
  return out;
};
const kindOf = (pid) => {
  const c = read(`/proc/${pid}/cmdline`), m = /--type=([a-z-]+)/.exec(c), u = /--utility-sub-type=([a-z.]+)/.exec(c);
  return m ? m[1] + (u ? ' ' + u[1].split('.').pop() : '') : 'browser';
};
const threads = (pids) => {
  const out = new Map();
  for (const p of pids) {
    let ts = [];
    try { ts = fs.readdirSync(`/proc/${p}/task`); } catch (e) { continue; }
    const kind = kindOf(p);
    for (const t of ts) {
      const s = read(`/proc/${p}/task/${t}/stat`), ns = Number(read(`/proc/${p}/task/${t}/schedstat`).split(' ')[0]);
      if (s && ns >= 0) out.set(`${p}/${t}`, {name: `${kind}: ${s.slice(s.indexOf('(') + 1, s.lastIndexOf(')'))}`, ns});
    }
  }
  return out;
};
// % of one core over SECS, in all and by thread.
const measure = async (pidsOf) => {
  const a = threads(pidsOf()), t0 = process.hrtime.bigint();
  await sleep(SECS * 1000);
  const b = threads(pidsOf()), wall = Number(process.hrtime.bigint() - t0);
  const by = new Map();
  let all = 0;
  for (const [k, v] of b) {
    const d = v.ns - (a.get(k)?.ns || 0);
    if (d <= 0) continue;
    all += d;
    by.set(v.name, (by.get(v.name) || 0) + d);
  }
  return {pct: 100 * all / wall, by: [...by].map(([n, d]) => [n, 100 * d / wall]).sort((x, y) => y[1] - x[1])};
};
const where = (r, n = 8) => r.by.slice(0, n).map(([name, p]) => `${name} ${p.toFixed(2)}`).join(', ');

// ---- memory of one process: RSS, PSS, private (kB, from smaps_rollup)
const memory = (pid) => {
  const s = read(`/proc/${pid}/smaps_rollup`), f = (k) => Number((new RegExp(`^${k}:\\s+(\\d+)`, 'm').exec(s) || [0, 0])[1]);
  return {rss: f('Rss'), pss: f('Pss'), private: f('Private_Clean') + f('Private_Dirty')};
};
const mib = (kb) => (kb / 1024).toFixed(0);
const mem = (m) => `${mib(m.rss)} MiB RSS, ${mib(m.pss)} MiB PSS, ${mib(m.private)} MiB private`;

// A display of our own.
const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp', '-noreset'],
                   {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
children.push(xvfb);
const display = await new Promise((r) => xvfb.stdio[3].on('data', (d) => r(':' + d.toString().trim())));
const env = {...process.env, DISPLAY: display};

// The native window, the first panel closed with Escape: the Tavro table; then minimised.
fs.mkdirSync(path.join(tmp, 'native'));
fs.cpSync(data, path.join(tmp, 'native/data'), {recursive: true});
const native = spawn(path.join(build, 'tavro'), ['-G1'], {cwd: path.join(tmp, 'native'), env: {...env, SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
children.push(native);
await sleep(3000);
spawnSync('xdotool', ['search', '--name', '^Tavro:$', 'windowfocus', '--sync', 'key', 'Escape'], {env});
await sleep(3000);
const nativeShown = await measure(() => [native.pid]);
const nativeMemory = memory(native.pid);
spawnSync('xdotool', ['search', '--name', '^Tavro:$', 'windowminimize', '--sync'], {env});
await sleep(2000);
const nativeMinimised = await measure(() => [native.pid]);
native.kill('SIGKILL');

const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${path.join(tmp, 'profile')}`, '--autoplay-policy=no-user-gesture-required', '--window-size=1024,768',
  '--window-position=0,0', '--test-type'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: CHROMIUM, args, headless: false, env, defaultViewport: null});
const root = browser.process().pid;
// The tab put in front of the page to hide it: opened first, so that its start is over.
const front = (await browser.pages())[0] || await browser.newPage();
const renderers = () => tree(root).filter((p) => read(`/proc/${p}/cmdline`).includes('--type=renderer'));
// The renderer process of a page at work: the busiest (the others hold blank pages).
const busiest = async () => {
  const cpu = (p) => [...threads([p]).values()].reduce((t, v) => t + v.ns, 0);
  const a = new Map(renderers().map((p) => [p, cpu(p)]));
  await sleep(1500);
  return [...a].map(([p, t]) => [p, cpu(p) - t]).sort((x, y) => y[1] - x[1])[0][0];
};
const openPage = async (url, silent = false) => {
  const page = await browser.newPage();
  page.on('dialog', (d) => d.dismiss());
  // Without sound: the page finds no audio context, as where no sound device is.
  if (silent) await page.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  await page.goto(url);
  return page;
};

// One page of the game: visible at the table, then hidden behind `front` (`silent`: without sound,
// only hidden).
const measurePage = async (pageDist, silent = false) => {
  const server = await serve(pageDist);
  const page = await openPage(server.url + (process.env.TAVRO_QUERY || ''), silent);
  for (let i = 0; i < 600 && !await page.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)); ++i) await sleep(100);
  // The background prefetch of the rest of the content is over before anything is measured.
  for (let i = 0; i < 1200 && await page.evaluate(() => Module.tavroPrefetched === undefined); ++i) await sleep(100);
  await sleep(2000);
  await page.keyboard.press('Escape');
  await sleep(4000);
  const pid = await busiest();
  // How the game's canvas sits in the page, for the floor's canvas.
  const canvasStyle = await page.evaluate(() => {
    const c = document.getElementById('tavro-canvas');
    return {css: c.style.cssText, width: c.width, height: c.height};
  });
  const stats = () => page.evaluate(() => Module.tavroStats());
  const s0 = await stats();
  const shown = silent ? null : await measure(() => tree(root));
  const s1 = await stats();
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const held = await page.evaluate(() => Module.tavroMemory());
  const beforeGc = memory(pid);
  await cdp.send('HeapProfiler.collectGarbage');
  await sleep(1000);
  const afterGc = memory(pid);
  await front.bringToFront();
  await sleep(3000);
  const h0 = await stats();
  const hidden = await measure(() => tree(root));
  const h1 = await stats();
  await page.close();
  server.close();
  await sleep(1000);
  return {shown, hidden, presentsPerS: (s1.shown - s0.shown) / SECS, hiddenFramesPerS: (h1.frames - h0.frames) / SECS,
          hiddenPresents: h1.shown - h0.shown,
          putsPerS: s1.puts === undefined ? NaN : (s1.puts - s0.puts) / SECS,
          beforeGc, afterGc, held, jsHeap: metrics.JSHeapUsedSize, jsHeapTotal: metrics.JSHeapTotalSize, canvasStyle};
};

// Rounds in turn, so that what else the machine does falls on both pages alike.
const pages = [dist, ...(process.env.TAVRO_BEFORE ? [path.resolve(process.env.TAVRO_BEFORE)] : [])];
const rounds = Number(process.env.TAVRO_ROUNDS || (pages.length > 1 ? 3 : 1));
const runs = pages.map(() => []);
for (let i = 0; i < rounds; ++i) for (let k = 0; k < pages.length; ++k) runs[k].push(await measurePage(pages[k]));
// The mean of the rounds (each CPU figure with its spread); memory and the rest from the last.
const meanOf = (list, key) => {
  const pct = list.reduce((s, r) => s + r[key].pct, 0) / list.length, by = new Map();
  for (const r of list) for (const [n, p] of r[key].by) by.set(n, (by.get(n) || 0) + p / list.length);
  return {pct, all: list.map((r) => r[key].pct), by: [...by].sort((x, y) => y[1] - x[1])};
};
const combine = (list) => ({...list[list.length - 1], shown: meanOf(list, 'shown'), hidden: meanOf(list, 'hidden'),
                            putsPerS: list.reduce((s, r) => s + r.putsPerS, 0) / list.length});
const after = combine(runs[0]);
const silent = await measurePage(dist, true);
const before = pages.length > 1 ? combine(runs[1]) : null;
const spread = (r) => (r.all.length > 1 ? ` [${r.all.map((p) => p.toFixed(1)).join(', ')}]` : '');

// Chromium's floor for the same work, part by part, each page alone: a canvas placed, sized and
// made as the game's (opaque, desynchronized), on which a 200 x 100 rectangle is put as often as
// the game changes its frame (its cost is per frame put, whatever the rectangle's size), an AudioWorklet playing silence, and a
// listener for game controllers (which starts the browser's polling of them, as the game's
// controller support does).
const floors = fs.mkdtempSync(path.join(tmp, 'floors-'));
const every = Math.max(16, Math.round(1000 / Math.max(1, after.putsPerS || after.presentsPerS)));
const cs = after.canvasStyle;
fs.writeFileSync(path.join(floors, 'canvas.html'), `<body style="margin: 0; background: #000">
<canvas id=c width=${cs.width} height=${cs.height} style="position: absolute; display: block; ${cs.css}"></canvas><script>
const x = c.getContext('2d', {alpha: false, desynchronized: true}), img = x.createImageData(200, 100); let i = 0;
setInterval(() => { for (let k = 0; k < img.data.length; k += 4) { img.data[k] = (i * 7 + k) & 255; img.data[k + 3] = 255; }
                    x.putImageData(img, 500, 140); ++i; }, ${every});
</script>`);
fs.writeFileSync(path.join(floors, 'worklet.html'), `<script>
const a = new AudioContext(), src = 'registerProcessor("p", class extends AudioWorkletProcessor { process() { return true; } });';
a.audioWorklet.addModule(URL.createObjectURL(new Blob([src], {type: 'text/javascript'})))
  .then(() => new AudioWorkletNode(a, 'p', {numberOfInputs: 0, outputChannelCount: [2]}).connect(a.destination));
</script>`);
fs.writeFileSync(path.join(floors, 'pads.html'), `<script>addEventListener('gamepadconnected', () => {});</script>`);
fs.writeFileSync(path.join(floors, 'blank.html'), '<p>');
const floorServer = await serve(floors);
const floor = {};
for (const name of ['canvas', 'worklet', 'pads', 'blank']) {
  const page = await openPage(`${floorServer.url}${name}.html`);
  await sleep(3000);
  floor[name] = await measure(() => tree(root));
  if (name === 'canvas') floor.canvasMemory = memory(await busiest());
  if (name === 'worklet') {
    await front.bringToFront();
    await sleep(3000);
    floor.workletHidden = await measure(() => tree(root));
  }
  await page.close();
  await sleep(1000);
}
await browser.close();
floorServer.close();

// The blank page's cost (the browser itself) is in each part once: the parts' sum counts it once.
const parts = floor.canvas.pct + floor.worklet.pct + floor.pads.pct - 2 * floor.blank.pct;
const ratio = (a, b) => (a / b).toFixed(2);
const report = (label, r) => {
  console.log(`${label}idle at the Tavro table, ${SECS} s: page ${r.shown.pct.toFixed(1)} %${spread(r.shown)} of a core (all Chromium processes, ` +
              `${r.presentsPerS.toFixed(0)} presents a second, ${r.putsPerS.toFixed(1)} of them changing the canvas) / native SDL window ${nativeShown.pct.toFixed(1)} % = ` +
              `${ratio(r.shown.pct, nativeShown.pct)} (goal: at most 3)`);
  console.log(`${label}  where: ${where(r.shown)}`);
  console.log(`${label}hidden behind another tab (music playing): ${r.hidden.pct.toFixed(1)} %${spread(r.hidden)} / native window minimised ` +
              `${nativeMinimised.pct.toFixed(1)} % = ${ratio(r.hidden.pct, nativeMinimised.pct)}`);
  console.log(`${label}  where: ${where(r.hidden)}; ${r.hiddenFramesPerS.toFixed(1)} frames a second, ` +
              `${r.hiddenPresents} presented`);
  console.log(`${label}memory of the page's process: ${mem(r.beforeGc)}; after a garbage collection ${mem(r.afterGc)} ` +
              `(goal: at most 120 MB); wasm memory ${(r.held.wasmBytes / 1048576).toFixed(1)} MiB, JavaScript heap ` +
              `${(r.jsHeap / 1048576).toFixed(1)} MiB used of ${(r.jsHeapTotal / 1048576).toFixed(1)}, content held ` +
              `${(r.held.heldContentBytes / 1048576).toFixed(1)} MiB (${r.held.heldFiles} files)`);
};
report('', after);
console.log(`hidden without sound (no audio context, as with no sound device): ${silent.hidden.pct.toFixed(1)} %, ` +
            `${silent.hiddenFramesPerS.toFixed(1)} frames a second, ${silent.hiddenPresents} presented; where: ${where(silent.hidden)}`);
if (before) report('before: ', before);
console.log(`canvas-only page's process (the floor below): ${mem(floor.canvasMemory)}; page's own share: ` +
            `${mib(after.afterGc.private - floor.canvasMemory.private)} MiB private, ${mib(after.afterGc.pss - floor.canvasMemory.pss)} MiB PSS; ` +
            `native ${mem(nativeMemory)}`);
console.log(`Chromium's floor for the same work: a canvas rectangle put every ${every} ms ${floor.canvas.pct.toFixed(1)} %, ` +
            `an AudioWorklet playing silence ${floor.worklet.pct.toFixed(1)} % (hidden ${floor.workletHidden.pct.toFixed(1)} %), ` +
            `a game controller listener ${floor.pads.pct.toFixed(1)} %, a blank page ${floor.blank.pct.toFixed(1)} %: together ` +
            `${parts.toFixed(1)} % = ${ratio(parts, nativeShown.pct)} times the native window`);
console.log(`  where (canvas): ${where(floor.canvas, 6)}; (worklet): ${where(floor.worklet, 5)}; (worklet, hidden): ` +
            `${where(floor.workletHidden, 6)}`);
process.exit(0);
