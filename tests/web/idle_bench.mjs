// What the page costs idle at the Tavro table against the native SDL window, in one run under
// Xvfb: % of one core of all Chromium processes (headed, software compositing) and of the
// native game, the ratio with its goal (at most 3), the page's process RSS (goal: at most
// 120 MB) and the wasm memory. A benchmark: it prints, it asserts nothing.
//   node idle_bench.mjs DIST LINUX_BUILD DATA [SECONDS]
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from './server.mjs';

const [dist, build, data] = process.argv.slice(2, 5).map((a) => path.resolve(a));
const SECS = Number(process.argv[5] || 10);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const HZ = Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString().trim()) || 100;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-idle-'));
const children = [];
const cleanUp = () => { for (const c of children) try { c.kill('SIGKILL'); } catch (e) {} fs.rmSync(tmp, {recursive: true, force: true}); };
process.on('exit', cleanUp);

// CPU ticks (user + system) of the processes together.
const ticks = (pids) => pids.reduce((t, p) => {
  try { const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' '); return t + Number(f[11]) + Number(f[12]); }
  catch (e) { return t; }
}, 0);
// `root` and every process below it.
const tree = (root) => {
  const kids = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try { const pp = Number(fs.readFileSync(`/proc/${d}/stat`, 'utf8').split(') ')[1].split(' ')[1]); kids.set(pp, [...(kids.get(pp) || []), Number(d)]); }
    catch (e) {}
  }
  const out = [], todo = [root];
  while (todo.length) { const p = todo.pop(); out.push(p); todo.push(...(kids.get(p) || [])); }
  return out;
};
const rssKb = (pid) => { try { return Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]); } catch (e) { return 0; } };
const percent = async (pidsOf) => {
  const a = ticks(pidsOf()), t0 = Date.now();
  await sleep(SECS * 1000);
  return 100 * (ticks(pidsOf()) - a) / HZ / ((Date.now() - t0) / 1000);
};

// A display of our own.
const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp', '-noreset'],
                   {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
children.push(xvfb);
const display = await new Promise((r) => xvfb.stdio[3].on('data', (d) => r(':' + d.toString().trim())));
const env = {...process.env, DISPLAY: display};

// The native window, the first panel closed with Escape: the Tavro table.
fs.mkdirSync(path.join(tmp, 'native'));
fs.cpSync(data, path.join(tmp, 'native/data'), {recursive: true});
const native = spawn(path.join(build, 'tavro'), ['-G1'], {cwd: path.join(tmp, 'native'), env: {...env, SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
children.push(native);
await sleep(3000);
spawnSync('xdotool', ['search', '--name', '^Tavro:$', 'windowfocus', '--sync', 'key', 'Escape'], {env});
await sleep(3000);
const nativeCpu = await percent(() => [native.pid]);
const nativeRss = rssKb(native.pid);
native.kill('SIGKILL');

// The page in a headed Chromium on the same display, the table after Escape.
const server = await serve(dist);
const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${path.join(tmp, 'profile')}`, '--autoplay-policy=no-user-gesture-required', '--window-size=1024,768',
  '--window-position=0,0', '--test-type'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: CHROMIUM, args, headless: false, env, defaultViewport: null});
const page = (await browser.pages())[0] || await browser.newPage();
await page.goto(server.url + (process.env.TAVRO_QUERY || ''));
for (let i = 0; i < 600 && !await page.evaluate(() => !!(window.Module && Module.tavroFirstFrameMs)); ++i) await sleep(100);
// The background prefetch of the rest of the content is over before anything is measured.
for (let i = 0; i < 1200 && await page.evaluate(() => Module.tavroPrefetched === undefined); ++i) await sleep(100);
await sleep(2000);
await page.keyboard.press('Escape');
await sleep(4000);
const root = browser.process().pid;
// Per kind of process (renderer, gpu-process, utility: audio, the browser itself), for where it goes.
const kindOf = (p) => { try { const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${p}/cmdline`, 'utf8')); const u = /--utility-sub-type=([a-z.]+)/.exec(fs.readFileSync(`/proc/${p}/cmdline`, 'utf8')); return m ? m[1] + (u ? ':' + u[1].split('.').pop() : '') : 'browser'; } catch (e) { return '?'; } };
const before = new Map(tree(root).map((p) => [p, ticks([p])]));
const pageCpu = await percent(() => tree(root));
const byKind = new Map();
for (const p of tree(root)) byKind.set(kindOf(p), (byKind.get(kindOf(p)) || 0) + ticks([p]) - (before.get(p) || 0));
// The page's own process: the renderer with the most memory.
const renderers = tree(root).filter((p) => { try { return fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').includes('--type=renderer'); } catch (e) { return false; } });
const pageRss = Math.max(0, ...renderers.map(rssKb));
const all = tree(root).reduce((s, p) => s + rssKb(p), 0);
const held = await page.evaluate(() => Module.tavroMemory());
// Private memory of that process (what it holds alone; the rest of its RSS is mapped Chromium code).
const anonKb = (pid) => { try { const s = fs.readFileSync(`/proc/${pid}/status`, 'utf8'); return Number(/RssAnon:\s+(\d+)/.exec(s)[1]) + Number(/RssShmem:\s+(\d+)/.exec(s)[1]); } catch (e) { return 0; } };
const pageProcess = renderers.reduce((a, p) => (rssKb(p) > rssKb(a) ? p : a), renderers[0]);
const pagePrivate = anonKb(pageProcess);
// Hidden behind another tab: the same measure.
const other = await browser.newPage();
await other.bringToFront();
await sleep(2000);
const hiddenCpu = await percent(() => tree(root));
const wasm = await page.evaluate(() => (Module.HEAPU8 ? Module.HEAPU8.length : (typeof HEAPU8 !== 'undefined' ? HEAPU8.length : 0)));
const frames = await page.evaluate(() => Module.tavroStats ? Module.tavroStats().frames : 0);
// Chromium's own floor for that work, in the same browser: a page that only puts a 200 x 100
// rectangle on an 800 x 600 canvas 15 times a second (about as often as the table's animations
// change it) and runs an AudioWorklet that plays silence.
const FLOOR = `<canvas id=c width=800 height=600 style="width:933px;height:700px"></canvas><script>
const x = c.getContext('2d'), img = x.createImageData(200, 100); let i = 0;
setInterval(() => { for (let k = 0; k < img.data.length; k += 4) { img.data[k] = (i * 7 + k) & 255; img.data[k + 3] = 255; }
                    x.putImageData(img, 500, 140); ++i; }, 66);
const a = new AudioContext(), src = 'registerProcessor("p", class extends AudioWorkletProcessor { process() { return true; } });';
a.audioWorklet.addModule(URL.createObjectURL(new Blob([src], {type: 'text/javascript'})))
  .then(() => new AudioWorkletNode(a, 'p', {numberOfInputs: 0, outputChannelCount: [2]}).connect(a.destination));
</script>`;
const floorPage = await browser.newPage();
await page.close();
await other.close();
await floorPage.goto('data:text/html,' + encodeURIComponent(FLOOR));
await sleep(3000);
const floorCpu = await percent(() => tree(root));
await browser.close();
server.close();

console.log(`idle at the Tavro table, ${SECS} s: page ${pageCpu.toFixed(1)} % of a core (all Chromium processes) / native SDL window ` +
            `${nativeCpu.toFixed(1)} % = ${(pageCpu / nativeCpu).toFixed(2)} (goal: at most 3)`);
console.log(`memory: page's process ${(pageRss / 1024).toFixed(0)} MiB RSS (goal: at most 120 MB), all Chromium processes ` +
            `${(all / 1024).toFixed(0)} MiB, wasm memory ${(wasm / 1048576).toFixed(1)} MiB; native ${(nativeRss / 1024).toFixed(0)} MiB`);
console.log(`page's process: ${(pagePrivate / 1024).toFixed(0)} MiB of it private (anonymous and shared memory), ` +
            `content held in memory ${(held.heldContentBytes / 1048576).toFixed(1)} MiB (${held.heldFiles} files); ` +
            `hidden behind another tab: ${hiddenCpu.toFixed(1)} % of a core (all Chromium processes)`);
console.log(`Chromium's floor for the same work (a canvas rectangle put 15 times a second, an AudioWorklet playing ` +
            `silence): ${floorCpu.toFixed(1)} % of a core`);
console.log('where: ' + [...byKind].filter(([, t]) => t > 0).map(([k, t]) => `${k} ${(100 * t / HZ / SECS).toFixed(1)} %`).join(', ') +
            `; ${(frames / 1).toFixed(0)} frames presented`);
process.exit(0);
