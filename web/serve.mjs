// Serves the static site (build/web/site) as any static host would: the right types, gzip for
// clients that take it. Used by `scripts/web serve` and by the browser tests.
//   node web/serve.mjs SITE_DIR [PORT] [--lan]
// Prints the address on one line once it listens. PORT 0 picks a free one.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, sep } from 'node:path';
import { networkInterfaces } from 'node:os';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};
// Already compressed, or too small to matter.
const NO_GZIP = new Set(['.png']);

/** Starts a server of `root` on 127.0.0.1 (or every interface with lan); resolves to it. */
export function serve(root, { port = 0, lan = false, log = false } = {}) {
  const gzipped = new Map();  // path -> { mtime, body }
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://x');
      let path = decodeURIComponent(url.pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (!file.startsWith(normalize(root) + sep)) {
        res.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const ext = extname(file);
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        // The service worker keeps the files; the server always answers with the newest.
        'Cache-Control': 'no-cache',
      };
      let body;
      if (!NO_GZIP.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let hit = gzipped.get(file);
        if (!hit || hit.mtime !== info.mtimeMs) {
          hit = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 6 }) };
          gzipped.set(file, hit);
        }
        body = hit.body;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      } else {
        body = await readFile(file);
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (log) console.log(`${req.method} ${url.pathname} ${body.length}`);
    } catch (e) {
      res.writeHead(500).end(String(e));
    }
  });
  // Browsers keep idle connections for a minute or more: a server that drops one first can
  // leave the browser's next request on it hanging.
  server.keepAliveTimeout = 120000;
  server.headersTimeout = 125000;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => resolve(server));
  });
}

/** The addresses of this machine on its networks (for a phone on the same one). */
function lanAddresses() {
  return Object.values(networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const lan = args.includes('--lan');
  const rest = args.filter((a) => a !== '--lan');
  const root = rest[0];
  const port = rest[1] === undefined ? 8080 : Number(rest[1]);
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT] [--lan]');
    process.exit(2);
  }
  const server = await serve(root, { port, lan }).catch((e) => {
    console.error(`serve: cannot listen on port ${port}: ${e.message}`);
    process.exit(2);
  });
  const actual = server.address().port;
  console.log(`Orefall is served at http://127.0.0.1:${actual}/`);
  if (lan) {
    for (const a of lanAddresses()) console.log(`  on this network: http://${a}:${actual}/`);
    console.log('  (over plain http a phone plays without the offline copy; see the README)');
  }
}
