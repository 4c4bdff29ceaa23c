// Serves the browser build (index.html, huehauler.js, huehauler.wasm, huehauler.data) from a
// build folder over plain HTTP, for playing on this machine or on a phone on the same network.
//
//   node tools/web/serve.mjs [--root build-web] [--host 127.0.0.1] [--port 8080]
//
// Only those four files are served; every other path is a 404, so nothing else of the build
// folder (or anything outside it) is ever reachable. The host defaults to the loopback address:
// naming another (HOST=0.0.0.0 in `make serve-web`) is an explicit choice to share the game.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const FILES = {
  '/': ['index.html', 'text/html; charset=utf-8'],
  '/index.html': ['index.html', 'text/html; charset=utf-8'],
  '/huehauler.js': ['huehauler.js', 'text/javascript; charset=utf-8'],
  // The MIME type lets the browser compile the module while it downloads.
  '/huehauler.wasm': ['huehauler.wasm', 'application/wasm'],
  '/huehauler.data': ['huehauler.data', 'application/octet-stream'],
};

// Starts serving `root` on host:port (port 0: any free one). Resolves to the running server;
// server.address().port tells the port.
export function startServer({ root, host = '127.0.0.1', port = 8080 }) {
  const folder = resolve(root);
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const entry = Object.hasOwn(FILES, path) ? FILES[path] : undefined;
    if (!entry || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(entry ? 405 : 404, { 'Content-Type': 'text/plain' });
      response.end(entry ? 'method not allowed\n' : 'not found\n');
      return;
    }
    try {
      const body = await readFile(join(folder, entry[0]));
      // A rebuilt game must reach the next reload, never a cached older half of it.
      response.writeHead(200, { 'Content-Type': entry[1], 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end(`${entry[0]} is not built: run make web\n`);
    }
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
      console.log(`Hue Hauler at http://${options.host.includes(':') ? `[${options.host}]` : options.host}:${port}/ (Ctrl+C stops)`);
      if (options.host === '0.0.0.0' || options.host === '::') {
        console.log("Open it from a phone on the same network with this machine's address in place of the host.");
      }
    },
    (error) => {
      console.error(`serve: cannot listen on ${options.host}:${options.port}: ${error.message}`);
      process.exit(1);
    },
  );
}
