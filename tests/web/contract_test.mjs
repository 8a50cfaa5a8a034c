// Runs the backend contract (contract_web_page, built in build-web) in a page of headless Chromium and answers its message box as a person would.
//   node tests/web/contract_test.mjs BUILD_WEB [GTEST ARGS...]
// The suite's output is printed as it comes; the exit code is the suite's (1 when the page fails).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const build = path.resolve(process.argv[2] || 'build-web');
const gtestArgs = process.argv.slice(3);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro-contract-'));
let browser = null, server = null;
const finish = async (code) => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  fs.rmSync(tmp, {recursive: true, force: true});
  process.exit(code);
};
const fail = async (why) => { console.error(`web contract: ${why}`); await finish(1); };

for (const f of ['contract_web_page.js', 'contract_web_page.wasm'])
  if (!fs.existsSync(path.join(build, f))) { console.error(`web contract: ${f} not built in ${build}`); process.exit(77); }

// The elements the glue looks for, and what the page's loader would hand the program: no
// installed content (no manifest), the suite's arguments.
const page = `<!doctype html><html><head><meta charset="utf-8"><title>Tavro: backend contract</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
#tavro-canvas { position: absolute; display: block; }</style></head><body>
<canvas id="tavro-canvas" width="800" height="600" style="display: none" tabindex="0"></canvas>
<div id="tavro-speech" aria-live="polite"></div>
<button id="tavro-menu" style="display: none">=</button>
<div id="tavro-keys" style="display: none"><button type="button" data-key="27">Esc</button></div>
<div id="tavro-message" style="display: none"></div><div id="tavro-note" style="display: none"></div>
<script>
var Module = {
  arguments: ${JSON.stringify(gtestArgs)},
  tavroEarly: {manifest: Promise.resolve(null), pack: Promise.resolve(null)},
  contractSound: true,
  print: function(t) { console.log(t); },
  printErr: function(t) { console.error(t); },
  onExit: function(code) { window.contractExit = code; },
};
</script><script src="contract_web_page.js"></script></body></html>`;

server = http.createServer((req, res) => {
  const p = new URL(req.url, 'http://x').pathname;
  if (p === '/') { res.writeHead(200, {'content-type': 'text/html'}); res.end(page); return; }
  const name = path.basename(p);
  if (!['contract_web_page.js', 'contract_web_page.wasm'].includes(name)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, {'content-type': name.endsWith('.wasm') ? 'application/wasm' : 'text/javascript'});
  res.end(fs.readFileSync(path.join(build, name)));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));

const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(tmp, 'profile')}`,
  '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
browser = await puppeteer.launch({executablePath: CHROMIUM, args, headless: 'new'});
const tab = await browser.newPage();
await tab.setViewport({width: 800, height: 600});
tab.on('console', (m) => (m.type() === 'error' ? console.error : console.log)(m.text()));
let pageError = '';
tab.on('pageerror', (e) => { pageError = e.message; });
// The suite's box: answered after 600 ms, as a person reading it; what it showed is handed back
// once the page runs again.
tab.on('dialog', async (d) => {
  const shown = d.message();
  await new Promise((r) => setTimeout(r, 600));
  await d.accept();
  await tab.evaluate((m) => { Module.contractLastBox = m; }, shown).catch(() => {});
});
await tab.goto(`http://127.0.0.1:${server.address().port}/`);
const end = Date.now() + 240000;
while (Date.now() < end) {
  const code = await tab.evaluate(() => window.contractExit).catch(() => undefined);
  if (code !== undefined && code !== null) await finish(code === 0 ? 0 : 1);
  if (pageError) await fail(`the page failed: ${pageError}`);
  await new Promise((r) => setTimeout(r, 100));
}
await fail('the suite did not end within 240 s');
