// One payment, one order: creations under the same idempotency key, and the faults that let an
// order be created while its answer comes late or never.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox } from './support.ts';

const sandbox = useSandbox({ faultDelayMs: 600 });
const CASH = 1;
// One standing ticket of event 101 (R$ 120,00) plus bilheteria's fixed fee of R$ 2,00.
const ONE_TICKET = orderRequest(101, CASH, 122, {
  ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 1 }] }],
});

async function orderCount(): Promise<number> {
  return (await sandbox.admin('GET', '/orders')).body.length;
}

/** Sends the order with a client time-out; the answer, or the name of the failure. */
async function post(token: string, key: string | null, timeoutMs = 5000) {
  try {
    const res = await fetch(`${sandbox.origin}/v2/pdv/pedidos`, {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        Authorization: `Bearer ${token}`,
        ...(key ? { 'Idempotency-Key': key } : {}),
      },
      body: JSON.stringify(ONE_TICKET),
      signal: AbortSignal.timeout(timeoutMs),
    });
    return { status: res.status, body: await res.json() };
  } catch (error) {
    return { failed: (error as Error).name };
  }
}

test('the same key answers the first order again; another key or none creates a new one', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const first = await post(token, 'venda-1');
  const again = await post(token, 'venda-1');
  assert.ok('status' in first && 'status' in again);
  assert.equal(first.status, 201);
  assert.equal(again.status, 201);
  assert.equal(again.body.id, first.body.id);
  assert.equal(await orderCount(), 1);

  const other = await post(token, 'venda-2');
  const without = await post(token, null);
  assert.ok('status' in other && 'status' in without);
  assert.notEqual(other.body.id, first.body.id);
  assert.notEqual(without.body.id, other.body.id);
  assert.equal(await orderCount(), 3);
});

for (const kind of ['late', 'drop_after'] as const) {
  test(`"${kind}": the order is created, the answer ${kind === 'late' ? 'comes late' : 'never comes'}, and a retry under the key gets it`, async () => {
    await sandbox.admin('POST', '/reset');
    const token = await sandbox.logIn('bilheteria', 'bilheteria123');
    await sandbox.admin('POST', '/faults', { path: '/pedidos', method: 'POST', kind });

    const lost = await post(token, 'venda-x', 300);
    assert.deepEqual(lost, { failed: kind === 'late' ? 'TimeoutError' : 'TypeError' });
    assert.equal(await orderCount(), 1, 'created although unanswered');

    const retried = await post(token, 'venda-x');
    assert.ok('status' in retried);
    assert.equal(retried.status, 201);
    assert.equal(await orderCount(), 1, 'the retry created nothing');

    const log = (await sandbox.admin('GET', '/order-requests')).body;
    assert.deepEqual(
      log.map((e: { answer: unknown; orderId: unknown; idempotencyKey: unknown }) => [
        e.answer,
        e.orderId,
        e.idempotencyKey,
      ]),
      [
        [kind, retried.body.id, 'venda-x'],
        [201, retried.body.id, 'venda-x'],
      ],
    );
  });
}

test('a late answer still reaches a client that waits long enough', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  await sandbox.admin('POST', '/faults', { path: '/pedidos', kind: 'late', delayMs: 200 });
  const started = Date.now();
  const answer = await post(token, null);
  assert.ok('status' in answer);
  assert.equal(answer.status, 201);
  assert.ok(Date.now() - started >= 190, 'held before it was sent');
});

test('a percentage coupon is not capped at the items amount', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  // Items 120, 150 % off = 180, service fee 2: a total of -58, as the terminal computes it
  // (a payment must be positive, so any amount covers it).
  const body = orderRequest(
    101,
    CASH,
    1,
    { ingressoList: ONE_TICKET.ingressoList as unknown[] },
    { cupom: 'MEGA150' },
  );
  const answer = await sandbox.api('POST', '/pedidos', { token, body });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  assert.equal(answer.body.valor_desconto, 180);
  assert.equal(answer.body.valor_total, -58);
});
