// Refunds: a part or the whole of a paid order, the codes they void and the register's book.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox, type Client } from './support.ts';

const sandbox = useSandbox();
const CASH = 1;
const CREDIT = 2;

interface Ticket {
  codigo: string;
}

async function sellTickets(
  client: Client,
  token: string,
  option: number,
  amount: number,
  lines: { id: number; quantidade: number }[],
  extra: Record<string, unknown> = {},
) {
  const answer = await client.api('POST', '/pedidos', {
    token,
    body: orderRequest(
      101,
      option,
      amount,
      { ingressoList: [{ setor: 1011, tipoingressoList: lines }] },
      extra,
    ),
  });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  return answer.body as { id: number; ticketList: Ticket[]; valor_total: number };
}

const situation = async (token: string, code: string) =>
  (await sandbox.api('GET', `/codigos/${code}`, { token })).body.situacao;

test('a part, then the rest: codes void, cash paid back from the register', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('gerente', 'gerente123');
  await sandbox.api('POST', '/caixas', { token, body: { valor: 100 } });
  const order = await sellTickets(sandbox, token, CASH, 180, [{ id: 10112, quantidade: 3 }]);
  const [first, second, third] = order.ticketList.map((t) => t.codigo);

  const part = await sandbox.api('POST', `/pedidos/${order.id}/estorno`, {
    token,
    body: { itens: [first], motivo: 'Desistência do cliente' },
  });
  assert.equal(part.status, 200, JSON.stringify(part.body));
  assert.equal(part.body.valor_estornado, 60);
  assert.equal(part.body.pedido.status.codigo, 'aprovado');
  assert.equal((await sandbox.api('GET', '/caixas/saldo', { token })).body.valor, 220);
  assert.deepEqual(
    [await situation(token, first!), await situation(token, second!)],
    ['estornado', 'valido'],
  );

  const again = await sandbox.api('POST', `/pedidos/${order.id}/estorno`, {
    token,
    body: { itens: [first], motivo: 'Erro na venda' },
  });
  assert.equal(again.status, 400, 'a refunded item is not refunded twice');

  const whole = await sandbox.api('PATCH', `/pedidos/${order.id}`, {
    token,
    body: { status: 'estornado', motivo: 'Evento alterado ou cancelado' },
  });
  assert.equal(whole.status, 200);
  const record = (await sandbox.api('GET', `/pedidos/${order.id}`, { token })).body;
  assert.equal(record.status.codigo, 'cancelado');
  assert.equal(record.valor_estornado, 180);
  assert.deepEqual(
    record.estornoList.map((r: { valor: number; itens: Ticket[] }) => [
      r.valor,
      r.itens.map((i) => i.codigo),
    ]),
    [
      [60, [first]],
      [120, [second, third]],
    ],
  );
  assert.equal(await situation(token, third!), 'estornado');

  const statement = (await sandbox.api('GET', '/caixas/extrato', { token })).body;
  assert.equal(statement.valor, 100);
  assert.deepEqual(
    statement.lancamentoList
      .filter((e: { tipo: number }) => e.tipo === 13)
      .map((e: { valor: number; formapagamento: { tipo: string } }) => [
        e.valor,
        e.formapagamento.tipo,
      ]),
    [
      [60, 'cash'],
      [120, 'cash'],
    ],
  );
});

test('shares of fees add up to what was paid; card refunds leave the drawer alone', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('gerente', 'gerente123');
  await sandbox.api('POST', '/caixas', { token, body: { valor: 0 } });
  // 120 + 60 + 0 plus 5 % card fee: 189, shared by price, the courtesy item gets nothing.
  const order = await sellTickets(sandbox, token, CREDIT, 189, [
    { id: 10111, quantidade: 1 },
    { id: 10112, quantidade: 1 },
    { id: 10113, quantidade: 1 },
  ]);
  const paid: number[] = [];
  for (const ticket of order.ticketList) {
    const answer = await sandbox.api('POST', `/pedidos/${order.id}/estorno`, {
      token,
      body: { itens: [ticket.codigo], motivo: 'Erro na venda' },
    });
    paid.push(answer.body.valor_estornado);
  }
  assert.deepEqual(paid, [126, 63, 0]);
  assert.equal(
    paid.reduce((a, b) => a + b, 0),
    order.valor_total,
  );
  assert.equal((await sandbox.api('GET', '/caixas/saldo', { token })).body.valor, 0);
});

test('refusals: no permission, a coupon split, unknown items', async () => {
  await sandbox.admin('POST', '/reset');
  const restricted = await sandbox.logIn('restrito', 'restrito123');
  const mine = await sellTickets(sandbox, restricted, CASH, 60, [{ id: 10112, quantidade: 1 }], {
    cadastro: { id: 9001, cpf_cnpj: '52998224725' },
  });
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const coupon = await sellTickets(sandbox, token, CASH, 112, [{ id: 10112, quantidade: 2 }], {
    cupom: 'DESC10',
  });
  const cases: [string, string, number, unknown][] = [
    [restricted, `/pedidos/${mine.id}/estorno`, 403, { itens: [mine.ticketList[0]!.codigo] }],
    [token, `/pedidos/${coupon.id}/estorno`, 400, { itens: [coupon.ticketList[0]!.codigo] }],
    [token, `/pedidos/${coupon.id}/estorno`, 400, { itens: ['NAODESTEPEDIDO'] }],
    [token, `/pedidos/${coupon.id}/estorno`, 400, { itens: [] }],
  ];
  for (const [who, path, status, body] of cases) {
    const answer = await sandbox.api('POST', path, { token: who, body });
    assert.equal(answer.status, status, `${path} ${JSON.stringify(body)}`);
  }
  assert.equal(
    (
      await sandbox.api('PATCH', `/pedidos/${mine.id}`, {
        token: restricted,
        body: { status: 'estornado', motivo: 'Outro' },
      })
    ).status,
    403,
  );
  const all = coupon.ticketList.map((t) => t.codigo);
  const whole = await sandbox.api('POST', `/pedidos/${coupon.id}/estorno`, {
    token,
    body: { itens: all, motivo: 'Erro na venda' },
  });
  assert.equal(whole.body.valor_estornado, coupon.valor_total);
  assert.equal(whole.body.pedido.status.codigo, 'cancelado');
  assert.equal((await sandbox.api('GET', '/codigos/NAOEXISTE', { token })).status, 404);
});

test('a counted close: a difference needs its reason; the close answers the count', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('gerente', 'gerente123');
  await sandbox.api('POST', '/caixas', { token, body: { valor: 100 } });
  await sellTickets(sandbox, token, CASH, 60, [{ id: 10112, quantidade: 1 }]);
  const close = (body: Record<string, unknown>) =>
    sandbox.api('PUT', '/caixas', { token, body: { status: 'fechado', ...body } });

  const unexplained = await close({ valor_contado: 150 });
  assert.equal(unexplained.status, 400);
  assert.equal(unexplained.body.errors[0].field, 'justificativa');
  const closed = await close({ valor_contado: 150, justificativa: 'Troco dado a mais' });
  assert.equal(closed.status, 200);
  assert.deepEqual(
    [closed.body.status, closed.body.valor, closed.body.valor_contado, closed.body.diferenca],
    ['fechado', 160, 150, -10],
  );
  assert.equal(closed.body.justificativa, 'Troco dado a mais');
});
