// Writes the browser page: the content as hash-named files (precompressed where it pays), the start-up pack, the manifest, the service worker, the app manifest.
//   node make_page.mjs --data DATA --js tavro.js --wasm tavro.wasm --src src/platform/web --out DIST
// DATA is content tavro-mkdata made; a player's files (the high score table, the two working
// copies), locks and temporaries are never shipped, whatever folder is given. DIST is written anew.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const arg = (name) => {
  const i = process.argv.indexOf(`--${name}`);
  if (i < 0 || !process.argv[i + 1]) { console.error(`make_page: --${name} missing`); process.exit(2); }
  return path.resolve(process.argv[i + 1]);
};
const DATA = arg('data'), JS = arg('js'), WASM = arg('wasm'), SRC = arg('src'), OUT = arg('out');

// What a player's game writes into its data folder, and what no page ships.
const PLAYER_FILES = new Set(['hscore.zbx', 'sounds/themes/theme.zbx', 'sounds/envir/envir.zbx']);
const shipped = (rel) => {
  const lower = rel.toLowerCase();
  return !PLAYER_FILES.has(lower) && !lower.startsWith('icons/') && !rel.split('/').some((c) => c.startsWith('.'));
};

// The folder is ours to replace only when empty, missing, or written by this tool before.
const MARK = '.tavro-page';
if (fs.existsSync(OUT)) {
  if (fs.readdirSync(OUT).length && !fs.existsSync(path.join(OUT, MARK))) {
    console.error(`make_page: ${OUT} holds files this tool did not write; not replacing it`);
    process.exit(1);
  }
  fs.rmSync(OUT, {recursive: true});
}
fs.mkdirSync(path.join(OUT, 'c'), {recursive: true});
fs.writeFileSync(path.join(OUT, MARK), '');

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 20);
const gzip = (bytes) => zlib.gzipSync(bytes, {level: 9});
// Stores `bytes` under c/NAME and, when compression pays (a tenth or more), c/NAME.gz; returns
// the compressed size, 0 when only the plain file is stored.
const store = (name, bytes) => {
  const file = path.join(OUT, 'c', name);
  if (!fs.existsSync(file)) fs.writeFileSync(file, bytes);
  const z = gzip(bytes);
  if (z.length > bytes.length * 0.9) return 0;
  fs.writeFileSync(file + '.gz', z);
  return z.length;
};

// ---- the content ----
const walk = (dir, rel = '') => fs.readdirSync(dir, {withFileTypes: true})
  .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0))
  .flatMap((e) => {
    const r = rel ? `${rel}/${e.name}` : e.name;
    if (e.isDirectory()) return walk(path.join(dir, e.name), r);
    return e.isFile() && shipped(r) ? [r] : [];
  });
if (!fs.existsSync(path.join(DATA, 'fonts'))) { console.error(`make_page: ${DATA} holds no content`); process.exit(1); }
const names = walk(DATA);
const bytesOf = new Map(names.map((n) => [n, fs.readFileSync(path.join(DATA, n))]));
const files = names.map((n) => {
  const b = bytesOf.get(n), h = hashOf(b);
  return [n, b.length, h, store(h, b)];
});
const index = new Map(names.map((n, i) => [n.toLowerCase(), i]));

// The sounds a location script names (its effects and its ambience), as content paths.
const locationSounds = (folder) => {
  const script = bytesOf.get(`${folder}/backdrop.txt`);
  if (!script) return [];
  const out = [];
  for (const line of script.toString('latin1').split(/\r?\n/)) {
    let m = /^\s*SOUNDEFX\s+(\S+)/i.exec(line);
    if (m) out.push(m[1].replace(/\\/g, '/').replace(/^data\//i, ''));
    m = /^\s*ENVIRONMENT\s+(\S+)/i.exec(line);
    if (m) out.push(`sounds/envir/${m[1]}`);
  }
  return out;
};
const inFolder = (prefix) => names.filter((n) => n.toLowerCase().startsWith(prefix.toLowerCase()));
const indices = (list) => list.map((n) => index.get(n.toLowerCase())).filter((i) => i !== undefined);

// What the start-up reads before the first frame: the fonts, menu images and cursors, the first
// deck, the first Tavro location with the logo, the built-in effects and the location's own. Its
// ambience and the music come a moment later (the page copies them in the background). A
// twin-less ".tga" beside its ".TGC" twin is never read, so it is left to the background, and so
// is the track list's picture, read when the list first opens.
const FIRST_TAVRO = 'bkdrops/back21', FIRST_SOLITAIRE = 'bkdrops/back01';
const EFFECTS = ['select', 'shuffle', 'deal', 'menu', 'pound', 'pour'].map((e) => `sounds/${e}.vag`);
const hasTwin = (n) => /\.tga$/i.test(n) && index.has(n.toLowerCase().replace(/\.tga$/, '.tgc'));
const startup = [...new Set(indices([
  ...inFolder('fonts/'), ...inFolder('menu/'), ...inFolder('cursors/'), ...inFolder('decks/deck01/'),
  ...inFolder(`${FIRST_TAVRO}/`), ...inFolder('bkdrops/logo'), ...EFFECTS,
  ...locationSounds(FIRST_TAVRO).filter((n) => !n.toLowerCase().startsWith('sounds/envir/')),
].filter((n) => !hasTwin(n) && !/^menu\/tracks\./i.test(n))))];

// The rest in the order a player meets it: the first location's ambience and the theme, the
// Solitaire location, the other decks, the other locations with their sounds, the other tracks.
const locations = [...new Set(names.filter((n) => /^bkdrops\/back\d+\//i.test(n)).map((n) => n.split('/').slice(0, 2).join('/')))];
const order = [
  ...locationSounds(FIRST_TAVRO), 'sounds/themes/jazz.vag',
  ...inFolder(`${FIRST_SOLITAIRE}/`), ...locationSounds(FIRST_SOLITAIRE), ...inFolder('decks/'),
  ...locations.flatMap((l) => [...inFolder(`${l}/`), ...locationSounds(l)]), ...names,
];
// The pack's files come last, one by one: then each can be had again from the content cache,
// offline too, once the page has let its content go.
const inPack = new Set(startup);
const prefetch = [...[...new Set(indices(order))].filter((i) => !inPack.has(i)), ...startup];

// The start-up pack: those files one after the other, fetched at once.
const packBytes = Buffer.concat(startup.map((i) => bytesOf.get(names[i])));
const packHash = hashOf(packBytes);
const packGz = store(`${packHash}.pack`, packBytes);
let at = 0;
const packFiles = startup.map((i) => { const o = at; at += files[i][1]; return [i, o]; });

const manifest = {format: 1, files, pack: {hash: packHash, size: packBytes.length, gz: packGz, files: packFiles}, prefetch};
const manifestText = JSON.stringify(manifest);
const manifestName = `content.${hashOf(Buffer.from(manifestText))}.json`;
fs.writeFileSync(path.join(OUT, manifestName), manifestText);

// ---- the program, the page, the icons ----
const named = (file, stem, ext) => {
  const b = fs.readFileSync(file), n = `${stem}.${hashOf(b)}${ext}`;
  fs.writeFileSync(path.join(OUT, n), b);
  const z = gzip(b);
  fs.writeFileSync(path.join(OUT, n + '.gz'), z);
  return {name: n, size: b.length, gz: z.length};
};
const js = named(JS, 'tavro', '.js'), wasm = named(WASM, 'tavro', '.wasm');
fs.mkdirSync(path.join(OUT, 'icons'));
const icons = [];
for (const [file, size, purpose] of [['tavro192.png', 192, 'any'], ['tavro512.png', 512, 'any'], ['tavro-maskable512.png', 512, 'maskable']]) {
  const src = path.join(DATA, 'icons/web', file);
  if (!fs.existsSync(src)) { console.error(`make_page: ${src} missing (made by tavro-mkdata)`); process.exit(1); }
  fs.copyFileSync(src, path.join(OUT, 'icons', file));
  icons.push({src: `icons/${file}`, sizes: `${size}x${size}`, type: 'image/png', purpose});
}
const THEME = '#0a3320';
fs.writeFileSync(path.join(OUT, 'tavro.webmanifest'), JSON.stringify({
  name: 'Tavro', short_name: 'Tavro', description: 'Card games on one table: a poker grid and a patience.',
  start_url: './', scope: './', id: './', display: 'fullscreen', display_override: ['fullscreen', 'standalone'],
  orientation: 'landscape', background_color: '#000000', theme_color: THEME, icons,
}, null, 2));

const page = {js: js.name, wasm: wasm.name, jsSize: js.size, wasmSize: wasm.size, jsGz: js.gz, wasmGz: wasm.gz,
              manifest: manifestName, pack: packHash, packSize: packBytes.length, packGz};
const version = hashOf(Buffer.from(JSON.stringify(page)));
page.version = version;
const html = fs.readFileSync(path.join(SRC, 'index.html'), 'utf8');
const PAGE_MARK = /\/\*PAGE\*\/[^]*?\/\*PAGE\*\//;
if (!PAGE_MARK.test(html)) { console.error('make_page: index.html has no /*PAGE*/ mark'); process.exit(1); }
fs.writeFileSync(path.join(OUT, 'index.html'), html.replace(PAGE_MARK, JSON.stringify(page)).replace(/@THEME@/g, THEME));
// The service worker: this version's shell, kept whole in a cache of its own.
const shell = ['./', manifestName, js.name, `${js.name}.gz`, wasm.name, `${wasm.name}.gz`, 'tavro.webmanifest',
               ...icons.map((i) => i.src)];
const sw = fs.readFileSync(path.join(SRC, 'service_worker.js'), 'utf8');
fs.writeFileSync(path.join(OUT, 'sw.js'), sw.replace('@VERSION@', version).replace('"@SHELL@"', JSON.stringify(shell)));

const mb = (n) => (n / 1048576).toFixed(2) + ' MiB';
const gzTotal = files.reduce((s, f) => s + (f[3] || f[1]), 0), rawTotal = files.reduce((s, f) => s + f[1], 0);
console.log(`page ${version}: ${files.length} content files, ${mb(rawTotal)} (${mb(gzTotal)} as fetched); start-up pack ` +
            `${startup.length} files, ${mb(packBytes.length)} (${mb(packGz || packBytes.length)}); ${js.name} ${mb(js.size)} ` +
            `(${mb(js.gz)}), ${wasm.name} ${mb(wasm.size)} (${mb(wasm.gz)})`);
