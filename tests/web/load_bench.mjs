// The page's first load over emulated links (the DevTools protocol's network conditions): bytes
// received before the first frame and the time to it, beside the same load from localhost, with
// the goals printed. A benchmark: it prints, it asserts nothing about time.
//   node load_bench.mjs DIST [TIMEOUT_S]
import path from 'node:path';
import fs from 'node:fs';
import os from 'node:os';
import puppeteer from 'puppeteer-core';
import {serve} from './server.mjs';

const dist = path.resolve(process.argv[2]);
const timeoutS = Number(process.argv[3] || 120);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// The links measured, and the goals the page is held to on them.
export const LINKS = [
  {name: 'localhost', mbit: 0, rttMs: 0, sound: true},
  {name: '10 Mbit/s, 40 ms', mbit: 10, rttMs: 40, goalS: 3, goalMB: 3, soundGoalS: 2},
  {name: '1.6 Mbit/s, 150 ms', mbit: 1.6, rttMs: 150, goalS: 15},
];

// One first visit in a fresh profile over `link`: {ms, bytes, requests} up to the first frame.
export async function firstLoad(browser, url, link, timeoutMs) {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  if (link.mbit)
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: link.rttMs,
      downloadThroughput: link.mbit * 1e6 / 8, uploadThroughput: link.mbit * 1e6 / 8});
  await page.setViewport({width: 1000, height: 700});
  await page.goto(url, {waitUntil: 'commit'}).catch(() => page.goto(url));
  const end = Date.now() + timeoutMs;
  let r = null;
  while (Date.now() < end) {
    r = await page.evaluate(() => {
      const first = window.Module && Module.tavroFirstFrameMs;
      if (!first) return null;
      const nav = performance.getEntriesByType('navigation')[0];
      let bytes = nav ? nav.transferSize : 0, n = 1;
      for (const e of performance.getEntriesByType('resource'))
        if (e.responseEnd <= first) { bytes += e.transferSize; ++n; }
      return {ms: first, bytes, requests: n, waited: Module.tavroWaitedBeforeFirstFrame || []};
    }).catch(() => null);
    if (r) break;
    await new Promise((d) => setTimeout(d, 50));
  }
  // The music's and the ambience's working copies, copied in the background: when they are in place.
  if (r && (link.sound || link.soundGoalS)) {
    const copied = () => page.evaluate(() => ['themes/theme.zbx', 'envir/envir.zbx'].every((f) => {
      try { Module.FS.stat('/user/data/sounds/' + f); return true; } catch (e) { return false; }
    }));
    while (Date.now() < end && !await copied().catch(() => false)) await new Promise((d) => setTimeout(d, 50));
    r.soundMs = await page.evaluate(() => performance.now()) - r.ms;
  }
  if (!r) {
    const partial = await page.evaluate(() => performance.getEntriesByType('resource')
      .reduce((s, e) => s + e.transferSize, 0)).catch(() => 0);
    r = {ms: NaN, bytes: partial, requests: 0, timedOut: true};
  }
  await context.close();
  return r;
}

export function report(link, r) {
  const mb = (r.bytes / 1e6).toFixed(2);
  const s = (r.ms / 1000).toFixed(2);
  let goal = '';
  if (link.goalS) goal = `  (goal: first frame within ${link.goalS} s` + (link.goalMB ? ` and at most ${link.goalMB} MB before it` : '') +
    `: ${r.ms / 1000 <= link.goalS && (!link.goalMB || r.bytes / 1e6 <= link.goalMB) ? 'met' : 'NOT met'})`;
  const sound = r.soundMs === undefined ? '' : `; music and ambience in place ${(r.soundMs / 1000).toFixed(2)} s after it` +
    (link.soundGoalS ? ` (goal: within ${link.soundGoalS} s: ${r.soundMs <= link.soundGoalS * 1000 ? 'met' : 'NOT met'})` : '');
  return `first load, ${link.name}: ${r.timedOut ? `no first frame in the time allowed (${mb} MB by then)` :
    `first frame after ${s} s, ${mb} MB in ${r.requests} requests before it`}${sound}${goal}`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-load-'));
  const server = await serve(dist);
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(tmp, 'profile')}`,
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: CHROMIUM, args, headless: 'new'});
  for (const link of LINKS) console.log(report(link, await firstLoad(browser, server.url, link, timeoutS * 1000)));
  await browser.close();
  server.close();
  fs.rmSync(tmp, {recursive: true, force: true});
}
