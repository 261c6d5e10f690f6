// SPDX-License-Identifier: MIT
// A static server for the browser pages on a free localhost port, with the types a browser
// needs (wasm streams only as application/wasm) and gzip for those that ask, as a real server
// would send them.
import { createServer } from 'node:http';
import { readdirSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Serves folder; resolves to { server, url, close() } once listening. route(req, res), when
// given, answers first: it returns true for a request it took.
export async function servePages(folder, { host = '127.0.0.1', port = 0, log = () => {}, route = null } = {}) {
  const root = normalize(folder);
  const zipped = new Map();  // path -> gzip bytes, made once
  const server = createServer(async (req, res) => {
    try {
      if (route && (await route(req, res))) return;
      const path = decodeURIComponent(new URL(req.url, 'http://page').pathname);
      const file = normalize(join(root, path === '/' ? '/index.html' : path));
      // Nothing outside the folder, whatever the request's dots say.
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        log(`404 ${path}`);
        return;
      }
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let body = await readFile(file);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const key = `${file}:${info.mtimeMs}:${info.size}`;
        if (!zipped.has(key)) zipped.set(key, gzipSync(body, { level: 9 }));
        body = zipped.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(500).end(String(e));
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const { port: bound } = server.address();
  return {
    server,
    url: `http://${host}:${bound}/`,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

// Run as a program: node page_server.mjs FOLDER [PORT] serves FOLDER until stopped.
if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2] || '.';
  const { url } = await servePages(folder, { port: Number(process.argv[3] || 0), log: (l) => console.log(l) });
  for (const page of readdirSync(folder).filter((f) => f.endsWith('.html'))) console.log(`${url}${page}`);
  console.log('Ctrl+C stops the server');
}
