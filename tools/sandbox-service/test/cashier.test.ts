// The cash register: closed registers refuse sales; the statement has an entry of each kind.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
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

test('a closed register refuses every cash operation with the service failure shape', async () => {
  const token = await sandbox.logIn('tesouraria', 'tesouraria123');
  const calls: [string, string, unknown][] = [
    ['POST', '/caixas/reforco', { valor: 10 }],
    ['POST', '/caixas/sangria', { valor: 10 }],
    ['PUT', '/caixas', { status: 'fechado' }],
  ];
  for (const [method, path, body] of calls) {
    const refused = await sandbox.api(method, path, { token, body });
    assert.equal(refused.status, 400, `${method} ${path}`);
    assert.deepEqual(refused.body, { message: 'O caixa está fechado!', errors: [] });
  }
});

test('each permission kind: "yes" and "yesWithPIN" are served, "no" is refused', async () => {
  const cashier = await sandbox.logIn('tesouraria', 'tesouraria123');
  const user = (await sandbox.api('GET', '/oauth/token', { token: cashier })).body.user;
  assert.deepEqual(
    [
      user.permissions.cashierAddCash,
      user.permissions.cashierSubCash,
      user.permissions.cashierClose,
    ],
    ['yes', 'yesWithPIN', 'yes'],
  );
  assert.equal(user.settings.permission.pin, createHash('sha256').update('2468').digest('hex'));
  await sandbox.api('POST', '/caixas', { token: cashier, body: { valor: 10 } });
  assert.equal(
    (await sandbox.api('POST', '/caixas/sangria', { token: cashier, body: { valor: 4 } })).body
      .valor,
    6,
  );

  const checker = await sandbox.logIn('conferente', 'conferente123');
  assert.equal(
    (await sandbox.api('POST', '/caixas', { token: checker, body: { valor: 5 } })).status,
    201,
  );
  for (const [method, path, body] of [
    ['POST', '/caixas/reforco', { valor: 1 }],
    ['POST', '/caixas/sangria', { valor: 1 }],
    ['PUT', '/caixas', { status: 'fechado' }],
  ] as const) {
    assert.equal((await sandbox.api(method, path, { token: checker, body })).status, 403, path);
  }
  const statement = (await sandbox.api('GET', '/caixas/extrato', { token: checker })).body;
  assert.deepEqual(
    statement.lancamentoList.map((e: { tipo: number }) => e.tipo),
    [1],
  );
});
