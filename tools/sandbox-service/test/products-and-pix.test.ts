// Vouchers, stock, and an instant-transfer order that waits until it is paid.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { orderRequest, useSandbox } from './support.ts';

const sandbox = useSandbox({ pixDelaySeconds: 1 });
const PIX = 4;
const DEBIT = 3;

test('product list, voucher order and stock going down', async () => {
  const token = await sandbox.logIn('bar', 'bar123');
  const products = (await sandbox.api('GET', '/eventos/105/produtos', { token })).body;
  const ids = products.map((p: { id: number }) => p.id);
  assert.ok(
    !ids.includes(510) && !ids.includes(511),
    'inactive products and products without stock figure are left out',
  );
  assert.ok(ids.includes(507), 'a product with stock 0 is listed');
  assert.ok(products.every((p: { imagem: { url: string } }) => p.imagem.url.endsWith('.svg')));

  // Debit carries the event's 3.5 % card fee: 2 × 12.5 + 9 = 34, fee 1.19.
  const order = await sandbox.api('POST', '/pedidos', {
    token,
    body: orderRequest(105, DEBIT, 35.19, {
      produtoList: [
        { id: 503, quantidade: 2 },
        { id: 504, quantidade: 1 },
      ],
    }),
  });
  assert.equal(order.status, 201, JSON.stringify(order.body));
  assert.equal(order.body.valor_total, 35.19);
  assert.equal(order.body.quantidade_voucher, 3);
  for (const voucher of order.body.voucherList) {
    assert.ok(Number.isInteger(voucher.evento.tipo));
    assert.equal(typeof voucher.valor, 'number');
    assert.equal(typeof voucher.produto.nome, 'string');
  }
  const after = (await sandbox.api('GET', '/eventos/105/produtos', { token })).body;
  assert.equal(after.find((p: { id: number }) => p.id === 504).estoque, 0);
  const sold_out = await sandbox.api('POST', '/pedidos', {
    token,
    body: orderRequest(105, 1, 100, { produtoList: [{ id: 504, quantidade: 1 }] }),
  });
  assert.equal(sold_out.status, 400);
});

test('an instant-transfer order waits, then is paid by the admin call or by itself', async () => {
  const token = await sandbox.logIn('bar', 'bar123');
  const place = (amount: number) =>
    sandbox.api('POST', '/pedidos', {
      token,
      body: orderRequest(105, PIX, amount, { produtoList: [{ id: 501, quantidade: 2 }] }),
    });

  const first = (await place(10)).body;
  assert.equal(first.status.codigo, 'aguardando');
  assert.equal(first.pagamento.tipo, 'pix');
  assert.equal(typeof first.pagamento.qrcode, 'string');
  assert.deepEqual(first.voucherList, []);
  const paid = await sandbox.admin('POST', `/orders/${first.id}/pay`);
  assert.equal(paid.status, 200);
  const read = (await sandbox.api('GET', `/pedidos/${first.id}`, { token })).body;
  assert.notEqual(read.status.id, first.status.id);
  assert.equal(read.voucherList.length, 2);
  assert.equal((await sandbox.admin('POST', `/orders/${first.id}/pay`)).status, 409);

  const second = (await place(10)).body;
  await sleep(1300);
  assert.equal(
    (await sandbox.api('GET', `/pedidos/${second.id}`, { token })).body.status.codigo,
    'aprovado',
  );
});
