// Each fault kind answers the next N requests to its path, then the path works again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useSandbox } from './support.ts';

const sandbox = useSandbox({ faultDelayMs: 600 });

const CLIENT_TIMEOUT_MS = 300;

type Outcome = { status: number; contentType: string | null; text: string } | { failed: string };

async function getEvents(token: string): Promise<Outcome> {
  try {
    const res = await fetch(`${sandbox.origin}/v2/pdv/eventos?tipo=todos`, {
      headers: { Authorization: `Bearer ${token}` },
      signal: AbortSignal.timeout(CLIENT_TIMEOUT_MS),
    });
    return {
      status: res.status,
      contentType: res.headers.get('content-type'),
      text: await res.text(),
    };
  } catch (error) {
    return { failed: (error as Error).name };
  }
}

const cases: { kind: string; fault: Record<string, unknown>; expect: (o: Outcome) => void }[] = [
  {
    kind: 'status with a body',
    fault: {
      kind: 'status',
      status: 403,
      body: { message: 'Acesso bloqueado', errors: [{ field: 'x', message: 'y' }] },
    },
    expect: (o) => {
      assert.ok('status' in o);
      assert.equal(o.status, 403);
      assert.deepEqual(JSON.parse(o.text), {
        message: 'Acesso bloqueado',
        errors: [{ field: 'x', message: 'y' }],
      });
    },
  },
  {
    kind: 'status with an empty text body',
    fault: { kind: 'status', status: 200, body: '' },
    expect: (o) => {
      assert.ok('status' in o);
      assert.equal(o.status, 200);
      assert.equal(o.text, '');
    },
  },
  {
    kind: 'html page',
    fault: { kind: 'html' },
    expect: (o) => {
      assert.ok('status' in o);
      assert.equal(o.status, 200);
      assert.match(o.contentType ?? '', /text\/html/);
      assert.match(o.text, /<html>/);
    },
  },
  {
    kind: 'delay past the client timeout',
    fault: { kind: 'delay' },
    expect: (o) => assert.deepEqual(o, { failed: 'TimeoutError' }),
  },
  {
    kind: 'dropped connection',
    fault: { kind: 'drop' },
    expect: (o) => assert.deepEqual(o, { failed: 'TypeError' }), // fetch's "fetch failed"
  },
];

for (const c of cases) {
  test(`fault: ${c.kind}`, async () => {
    await sandbox.admin('POST', '/reset');
    const token = await sandbox.logIn('bilheteria', 'bilheteria123');
    const added = await sandbox.admin('POST', '/faults', {
      path: '/eventos',
      count: 2,
      ...c.fault,
    });
    assert.equal(added.status, 201);
    c.expect(await getEvents(token));
    c.expect(await getEvents(token));
    const healed = await getEvents(token);
    assert.ok(
      'status' in healed && healed.status === 200,
      `third request answers normally: ${JSON.stringify(healed)}`,
    );
    assert.ok(Array.isArray(JSON.parse(healed.text)));
  });
}

test('a fault for one method and path leaves the others alone', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  await sandbox.admin('POST', '/faults', {
    path: '/v2/pdv/pedidos/*',
    method: 'GET',
    kind: 'status',
    status: 500,
  });
  assert.equal((await sandbox.api('GET', '/eventos', { token })).status, 200);
  assert.equal((await sandbox.api('GET', '/pedidos/999', { token })).status, 500);
  assert.equal((await sandbox.api('GET', '/pedidos/999', { token })).status, 404);
});

test('reset clears pending faults', async () => {
  await sandbox.admin('POST', '/faults', { path: '/eventos', kind: 'drop', count: 5 });
  await sandbox.admin('POST', '/reset');
  assert.deepEqual((await sandbox.admin('GET', '/faults')).body, []);
});
