// Restocking puts the seeded stock back and keeps everything else: logins, orders, numbering.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox } from './support.ts';

const sandbox = useSandbox();
const DEBIT = 3;

test('restock lets a sold-out product sell again in the same session', async () => {
  const token = await sandbox.logIn('bar', 'bar123');
  const sellJuice = () =>
    sandbox.api('POST', '/pedidos', {
      token,
      body: orderRequest(105, DEBIT, 9.32, { produtoList: [{ id: 504, quantidade: 1 }] }),
    });
  const stockOf = async (id: number) =>
    (await sandbox.api('GET', '/eventos/105/produtos', { token })).body.find(
      (p: { id: number }) => p.id === id,
    ).estoque;

  const first = await sellJuice();
  assert.equal(first.status, 201, JSON.stringify(first.body));
  assert.equal(await stockOf(504), 0);
  assert.equal((await sellJuice()).status, 400, 'sold out before the restock');

  const restore = await sandbox.admin('POST', '/stock/restore');
  assert.equal(restore.status, 200);
  assert.equal(restore.body.restocked, 1, 'only the product that moved is touched');
  assert.equal(await stockOf(504), 1);
  assert.equal(await stockOf(507), 0, 'a product seeded without stock stays without');

  const second = await sellJuice();
  assert.equal(second.status, 201, 'the same token still sells after the restock');
  assert.notEqual(second.body.id, first.body.id);
  const orders = (await sandbox.admin('GET', '/orders')).body;
  assert.equal(orders.length, 2, 'orders placed before the restock are kept');
});
