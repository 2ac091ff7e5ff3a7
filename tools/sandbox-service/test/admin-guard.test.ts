// The admin endpoints take no request a web page could send, and the request log keeps no token.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useSandbox } from './support.ts';

const sandbox = useSandbox();

test('admin endpoints refuse what a cross-site page could send', async () => {
  const cases: { note: string; headers: Record<string, string>; body?: string; status: number }[] =
    [
      {
        note: 'form post',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
        body: 'a=1',
        status: 403,
      },
      {
        note: 'text/plain post',
        headers: { 'Content-Type': 'text/plain' },
        body: '{}',
        status: 403,
      },
      {
        note: 'with an Origin',
        headers: { Origin: 'http://evil.example', 'Content-Type': 'application/json' },
        status: 403,
      },
      { note: 'a test harness: no body, no type', headers: {}, status: 200 },
      {
        note: 'JSON with charset',
        headers: { 'Content-Type': 'application/json; charset=utf-8' },
        body: '{}',
        status: 200,
      },
    ];
  for (const c of cases) {
    const res = await fetch(`${sandbox.origin}/__admin/reset`, {
      method: 'POST',
      headers: c.headers,
      body: c.body,
    });
    assert.equal(res.status, c.status, c.note);
  }
});

test('the request log masks tokens in query strings', async () => {
  await sandbox.admin('DELETE', '/requests');
  await sandbox.api('GET', '/eventos?tipo=todos&access_token=abc123&token=xyz');
  const log = await sandbox.admin('GET', '/requests');
  const entry = log.body.at(-1);
  assert.deepEqual(entry.query, { tipo: 'todos', access_token: '***', token: '***' });
  assert.doesNotMatch(JSON.stringify(log.body), /abc123|xyz/);
});
