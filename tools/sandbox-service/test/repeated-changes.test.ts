// A change sent again under its idempotency key is made once: a cash withdrawal whose answer
// never came, sent again, moves the register once and answers as the first time did.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useSandbox } from './support.ts';

const sandbox = useSandbox();

async function withdraw(token: string, key: string | null) {
  try {
    return await sandbox.api('POST', '/caixas/sangria', {
      token,
      body: { valor: 10 },
      headers: key ? { 'Idempotency-Key': key } : {},
    });
  } catch {
    return null; // the connection dropped before the answer
  }
}

const balance = async (token: string) =>
  (await sandbox.api('GET', '/caixas/saldo', { token })).body.valor;

test('a withdrawal repeated under its key after a dropped answer is made once', async () => {
  await sandbox.admin('POST', '/reset');
  const gerente = await sandbox.logIn('gerente', 'gerente123');
  await sandbox.api('POST', '/caixas', { token: gerente, body: { valor: 100 } });

  await sandbox.admin('POST', '/faults', {
    path: '/caixas/sangria',
    method: 'POST',
    kind: 'drop_after',
  });
  assert.equal(await withdraw(gerente, 'sangria-1'), null, 'the first answer is lost');
  const again = await withdraw(gerente, 'sangria-1');
  assert.equal(again?.status, 200);
  assert.equal(again?.body.valor, 90);
  assert.equal(await balance(gerente), 90, 'one withdrawal for two sendings');

  // Another key, or none, is another withdrawal; a renewed login keeps its keys.
  assert.equal((await withdraw(gerente, 'sangria-2'))?.body.valor, 80);
  assert.equal((await withdraw(gerente, null))?.body.valor, 70);
  const renewed = await sandbox.logIn('gerente', 'gerente123');
  assert.equal((await withdraw(renewed, 'sangria-1'))?.body.valor, 90);
  assert.equal(await balance(renewed), 70);
});

test('a refused change is not kept: the same key tries again', async () => {
  await sandbox.admin('POST', '/reset');
  const gerente = await sandbox.logIn('gerente', 'gerente123');
  assert.equal((await withdraw(gerente, 'cedo'))?.status, 400, 'no register open yet');
  await sandbox.api('POST', '/caixas', { token: gerente, body: { valor: 100 } });
  assert.equal((await withdraw(gerente, 'cedo'))?.body.valor, 90);
});
