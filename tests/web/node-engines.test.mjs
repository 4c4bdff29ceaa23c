// The reader of engines ranges that guards the lock against packages Debian 12's Node.js cannot run.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { satisfies } from '../../tools/web/check-node-engines.mjs';

test('engines ranges accept the versions npm accepts', () => {
  const cases = [
    ['18.20.4', '>=18', true],
    ['18.20.4', '>=20', false],
    ['18.20.4', '>= 18.0.0', true],
    ['18.20.4', '>=18.21', false],
    ['18.20.4', '>18', false],
    ['19.0.0', '>18', true],
    ['18.20.4', '^18.17.0 || >=20', true],
    ['19.1.0', '^18.17.0 || >=20', false],
    ['18.20.4', '^14.17.0 || ^16.13.0 || >=18.0.0', true],
    ['18.20.4', '>=14 <18', false],
    ['18.20.4', '>=14 <=18', true],
    ['18.20.4', '18.x', true],
    ['18.20.4', '~18.19', false],
    ['18.20.4', '16 - 18', true],
    ['18.20.4', '*', true],
    ['0.3.1', '^0.2.3', false],
    ['0.2.9', '^0.2.3', true],
  ];
  for (const [version, range, expected] of cases) {
    assert.equal(satisfies(version, range), expected, `${version} in "${range}"`);
  }
});

test('a range the reader cannot parse is an error, not a pass', () => {
  assert.throws(() => satisfies('18.20.4', '>=eighteen'));
});
