// The cash register: closed registers refuse sales; the statement has an entry of each kind.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox } from './support.ts';

const sandbox = useSandbox();
const CASH = 1;
const CREDIT = 2;

test('open, sell, add, withdraw, statement, close', async () => {
  const token = await sandbox.logIn('gerente', 'gerente123');
  const sale = (option: number, amount: number) =>
    sandbox.api('POST', '/pedidos', {
      token,
      body: orderRequest(101, option, amount, {
        ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10112, quantidade: 1 }] }],
      }),
    });

  assert.equal((await sandbox.api('GET', '/caixas/saldo', { token })).body.status, 'fechado');
  assert.equal((await sale(CASH, 60)).status, 403, 'no sale while the register is closed');

  assert.equal(
    (await sandbox.api('POST', '/caixas', { token, body: { valor: 100 } })).body.status,
    'aberto',
  );
  assert.equal((await sandbox.api('POST', '/caixas', { token, body: { valor: 100 } })).status, 400);
  assert.equal((await sale(CASH, 60)).status, 201);
  assert.equal((await sale(CREDIT, 63)).status, 201);
  assert.equal(
    (await sandbox.api('POST', '/caixas/reforco', { token, body: { valor: 50 } })).body.valor,
    210,
  );
  assert.equal((await sandbox.api('POST', '/caixas/sangria', { token, body: {} })).status, 400);
  assert.equal(
    (await sandbox.api('POST', '/caixas/sangria', { token, body: { valor: 500 } })).status,
    400,
  );
  assert.equal(
    (await sandbox.api('POST', '/caixas/sangria', { token, body: { valor: 30 } })).body.valor,
    180,
  );

  const statement = (await sandbox.api('GET', '/caixas/extrato', { token })).body;
  assert.equal(statement.valor, 180);
  assert.deepEqual(
    statement.lancamentoList.map((e: { tipo: number; valor: number }) => [e.tipo, e.valor]),
    [
      [1, 100],
      [3, 50],
      [4, 30],
      [5, 60],
      [6, 63],
    ],
  );

  const closed = await sandbox.api('PUT', '/caixas', { token, body: { status: 'fechado' } });
  assert.equal(closed.body.status, 'fechado');
  assert.equal((await sandbox.api('GET', '/caixas/saldo', { token })).body.status, 'fechado');
});

test('operators without cash register control or without the right are refused', async () => {
  const plain = await sandbox.logIn('bilheteria', 'bilheteria123');
  const noClose = await sandbox.logIn('caixa', 'caixa123');
  const refused = await sandbox.api('GET', '/caixas/saldo', { token: plain });
  assert.equal(refused.status, 403);
  assert.equal(refused.body.message, 'PDV não possui controle de caixa ativo!');
  await sandbox.api('POST', '/caixas', { token: noClose, body: { valor: 0 } });
  assert.equal(
    (await sandbox.api('PUT', '/caixas', { token: noClose, body: { status: 'fechado' } })).status,
    403,
  );
});
