// Serves the browser build (the page, its script, wasm and data, the web app manifest, its icons
// and the offline worker) from a build folder over plain HTTP, for playing on this machine or on
// a phone on the same network.
//
//   node tools/web/serve.mjs [--root build-web] [--host 127.0.0.1] [--port 8080]
//
// Only the files named below are served, and only when they really lie inside the folder (a
// link pointing out of it is a 404); every other path is a 404, so nothing else of the build
// folder or outside it is ever reachable. The host defaults to the loopback address: naming
// another (HOST=0.0.0.0 in `make serve-web`) is an explicit choice to share the game, so the
// server must stay up whatever a peer sends: a request it cannot make sense of is a 400, files
// are streamed rather than held whole in memory, and open connections and their time are capped.
import { createServer } from 'node:http';
import { open, realpath } from 'node:fs/promises';
import { join, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { pathToFileURL } from 'node:url';

const FILES = {
  '/': ['index.html', 'text/html; charset=utf-8'],
  '/index.html': ['index.html', 'text/html; charset=utf-8'],
  '/huehauler.js': ['huehauler.js', 'text/javascript; charset=utf-8'],
  // The MIME type lets the browser compile the module while it downloads.
  '/huehauler.wasm': ['huehauler.wasm', 'application/wasm'],
  '/huehauler.data': ['huehauler.data', 'application/octet-stream'],
  '/manifest.webmanifest': ['manifest.webmanifest', 'application/manifest+json'],
  '/service-worker.js': ['service-worker.js', 'text/javascript; charset=utf-8'],
  '/huehauler-192.png': ['huehauler-192.png', 'image/png'],
  '/huehauler-512.png': ['huehauler-512.png', 'image/png'],
  '/huehauler-maskable-512.png': ['huehauler-maskable-512.png', 'image/png'],
};

// Enough for a few phones and browser tabs at once; a crowd of idle or slow peers is turned
// away instead of holding memory and descriptors.
export const MAX_CONNECTIONS = 64;
const HEADERS_TIMEOUT_MS = 10_000;
const REQUEST_TIMEOUT_MS = 30_000;
// A response that sends nothing for this long (a reader that stopped reading) is dropped.
const IDLE_TIMEOUT_MS = 30_000;

function answer(response, status, text, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Content-Type-Options': 'nosniff', ...headers });
  response.end(`${text}\n`);
}

// The request target's path, or null when it is not an origin-form path ("/..."): an absolute
// URL, "*", or anything else no browser asks this server for.
function pathOf(target) {
  if (typeof target !== 'string' || !target.startsWith('/')) return null;
  const end = target.search(/[?#]/);
  return end < 0 ? target : target.slice(0, end);
}

// The file's real path when it lies inside the real root folder; null otherwise (missing, or a
// link that leads out of the folder).
async function confinedPath(realRoot, name) {
  let real;
  try {
    real = await realpath(join(realRoot, name));
  } catch {
    return null;
  }
  return real.startsWith(realRoot + sep) ? real : null;
}

async function serveFile(realRoot, request, response) {
  const path = pathOf(request.url);
  if (path === null) return answer(response, 400, 'bad request');
  const entry = Object.hasOwn(FILES, path) ? FILES[path] : undefined;
  if (!entry) return answer(response, 404, 'not found');
  if (request.method !== 'GET' && request.method !== 'HEAD') return answer(response, 405, 'method not allowed', { Allow: 'GET, HEAD' });

  const file = await confinedPath(realRoot, entry[0]);
  const handle = file && (await open(file, 'r').catch(() => null));
  if (!handle) return answer(response, 404, `${entry[0]} is not built: run make web`);
  try {
    const info = await handle.stat();
    if (!info.isFile()) {
      await handle.close();
      return answer(response, 404, 'not found');
    }
    // A rebuilt game must reach the next reload, never a cached older half of it (the offline
    // worker keeps its own copy, named by the build).
    response.writeHead(200, {
      'Content-Type': entry[1],
      'Content-Length': info.size,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (request.method === 'HEAD' || info.size === 0) {
      await handle.close();
      return response.end();
    }
    // The stream closes the file when it ends or when the peer goes away.
    pipeline(handle.createReadStream({ end: Math.max(info.size - 1, 0) }), response, () => {});
  } catch (error) {
    await handle.close().catch(() => {});
    throw error;
  }
}

// Starts serving `root` on host:port (port 0: any free one). Resolves to the running server;
// server.address().port tells the port.
export async function startServer({ root, host = '127.0.0.1', port = 8080 }) {
  // A root that does not exist yet still serves (404s until make web has run).
  const realRoot = await realpath(resolve(root)).catch(() => resolve(root));
  const server = createServer((request, response) => {
    serveFile(realRoot, request, response).catch(() => {
      if (!response.headersSent) answer(response, 400, 'bad request');
      else response.destroy();
    });
  });
  server.maxConnections = MAX_CONNECTIONS;
  server.headersTimeout = HEADERS_TIMEOUT_MS;
  server.requestTimeout = REQUEST_TIMEOUT_MS;
  server.setTimeout(IDLE_TIMEOUT_MS, (socket) => socket.destroy());
  // A malformed request line or header never reaches the handler: answer it here as well.
  server.on('clientError', (_error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolvePromise(server));
  });
}

function parseArguments(argv) {
  const options = { root: 'build-web', host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined || !['--root', '--host', '--port'].includes(name)) {
      throw new Error(`unknown or incomplete option '${name}' (use --root DIR, --host ADDRESS, --port N)`);
    }
    options[name.slice(2)] = value;
  }
  const port = Number(options.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`--port must be 0..65535, not '${options.port}'`);
  options.port = port;
  return options;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(2);
  }
  startServer(options).then(
    (server) => {
      const { port } = server.address();
      const local = options.host === '127.0.0.1' || options.host === '::1' || options.host === 'localhost';
      console.log(`Hue Hauler at http://${options.host.includes(':') ? `[${options.host}]` : options.host}:${port}/ (Ctrl+C stops)`);
      if (options.host === '0.0.0.0' || options.host === '::') {
        console.log("Open it from a phone on the same network with this machine's address in place of the host.");
      }
      if (!local) console.log('Over plain HTTP other devices play online only: installing and offline play need HTTPS (README: "Play on a phone").');
    },
    (error) => {
      console.error(`serve: cannot listen on ${options.host}:${options.port}: ${error.message}`);
      process.exit(1);
    },
  );
}
