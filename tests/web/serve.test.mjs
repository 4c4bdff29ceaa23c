// The web server against hostile requests (make test-web): request targets that broke it
// before, paths that try to leave its folder, and a link that points out of it. After each
// batch it must still serve the page. Loopback only; every request has a deadline.
//
//   node --test tests/web/serve.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startServer } from '../../tools/web/serve.mjs';

const PAGE = '<!doctype html><title>page</title>\n';
let folder;
let server;

// One raw request line (no client library, so nothing is normalised on the way), answered
// within a few seconds: resolves to the status code, or 0 when the server closed without one.
function rawRequest(requestLine, { headers = 'Host: 127.0.0.1\r\n' } = {}) {
  return new Promise((resolvePromise, reject) => {
    const socket = connect(server.address().port, '127.0.0.1');
    let reply = '';
    const deadline = setTimeout(() => {
      socket.destroy();
      reject(new Error(`no answer to ${JSON.stringify(requestLine)}`));
    }, 5000);
    socket.on('connect', () => socket.write(`${requestLine}\r\n${headers}Connection: close\r\n\r\n`));
    socket.on('data', (chunk) => (reply += chunk.toString('latin1')));
    socket.on('error', () => {});
    socket.on('close', () => {
      clearTimeout(deadline);
      const status = /^HTTP\/1\.[01] (\d{3})/.exec(reply);
      resolvePromise({ status: status ? Number(status[1]) : 0, reply });
    });
  });
}

async function fetchPage() {
  const response = await fetch(`http://127.0.0.1:${server.address().port}/`, { signal: AbortSignal.timeout(5000) });
  return { status: response.status, body: await response.text(), nosniff: response.headers.get('x-content-type-options') };
}

before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'huehauler-serve-'));
  const root = join(folder, 'root');
  await mkdir(root);
  await writeFile(join(root, 'index.html'), PAGE);
  await writeFile(join(folder, 'secret.txt'), 'outside the served folder\n');
  // A served name that is a link out of the folder must not lead there.
  await symlink(join(folder, 'secret.txt'), join(root, 'huehauler.js'));
  server = await startServer({ root, host: '127.0.0.1', port: 0 });
});

after(async () => {
  server?.close();
  server?.closeAllConnections();
  await rm(folder, { recursive: true, force: true });
});

test('request targets that are not a path are refused and the server stays up', { timeout: 30000 }, async () => {
  for (const target of ['//', '///', '//@', '//?', 'http://', 'http://[', '*', '/\u00ff', '/%', '/%zz']) {
    const { status } = await rawRequest(`GET ${target} HTTP/1.1`);
    assert.ok([400, 404].includes(status), `GET ${target}: ${status}`);
  }
  // Not HTTP at all, and a header line without a name.
  assert.equal((await rawRequest('HELLO')).status, 400);
  assert.equal((await rawRequest('GET / HTTP/1.1', { headers: ': nothing\r\n' })).status, 400);
  assert.deepEqual(await fetchPage(), { status: 200, body: PAGE, nosniff: 'nosniff' });
});

test('nothing outside the served files is reachable', { timeout: 30000 }, async () => {
  for (const target of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/secret.txt', '/index.html/..', '/huehauler.js']) {
    const { status, reply } = await rawRequest(`GET ${target} HTTP/1.1`);
    assert.equal(status, 404, `GET ${target}`);
    assert.ok(!reply.includes('outside the served folder'), `GET ${target} leaked the file outside`);
  }
  assert.equal((await rawRequest('DELETE /index.html HTTP/1.1')).status, 405);
  const head = await rawRequest('HEAD /index.html HTTP/1.1');
  assert.equal(head.status, 200);
  assert.match(head.reply, /content-length: 35/i);
  assert.deepEqual(await fetchPage(), { status: 200, body: PAGE, nosniff: 'nosniff' });
});
