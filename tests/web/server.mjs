// A static server of the page for the browser tests: chosen cache headers, a switch to refuse
// everything (the network off), and the bytes and requests it answered.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
               '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// Serves `dist` on 127.0.0.1 at a free port. options.headers: extra headers on every answer;
// options.refuse(path): true for a request to be dropped unanswered, as by a lost network.
// Returns {url, stats: {requests, bytes, paths}, setOffline(on), close()}: while offline every
// connection is destroyed unanswered, as when the network is gone.
export async function serve(dist, options = {}) {
  const root = path.resolve(dist);
  const stats = {requests: 0, bytes: 0, paths: []};
  let offline = false;
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (offline || (options.refuse && options.refuse(p))) { req.socket.destroy(); return; }
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      ++stats.requests;
      stats.bytes += body.length;
      stats.paths.push(p);
      res.writeHead(200, {'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'content-length': body.length, ...(options.headers || {})});
      res.end(body);
    });
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stats,
    setOffline(on) {
      offline = on;
      if (on) for (const s of sockets) s.destroy();
    },
    close() { for (const s of sockets) s.destroy(); server.close(); },
  };
}
