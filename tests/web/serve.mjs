// Serves the browser build's site on localhost with the types a browser wants for wasm and
// the manifest. `node serve.mjs [SITE] [PORT]` for a person; tests call serve() for a port.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.json': 'application/json',
};

// What a host compresses on the way (the game's code and data), kept by path and time.
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.svg', '.json']);
const gzipped = new Map();
function gzipOf(file, body, mtime) {
  const kept = gzipped.get(file);
  if (kept && kept.mtime === mtime) return kept.body;
  const packed = gzipSync(body, { level: 9 });
  gzipped.set(file, { mtime, body: packed });
  return packed;
}

export function serve(site, port = 0, host = '127.0.0.1') {
  const root = resolve(site);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside the site');
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      let body = await readFile(file);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (compressible.has(extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzipOf(file, body, (await stat(file)).mtimeMs);
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const site = process.argv[2] || 'build-web/site';
  const server = await serve(site, Number(process.argv[3] || 8080));
  console.log(`Ferrolune: http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
