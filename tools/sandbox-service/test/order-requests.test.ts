// Orders as the terminal builds them (places of each kind, event sessions, coupon or discount),
// and the admin list of the order bodies received, in the member order they were sent.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox } from './support.ts';

const sandbox = useSandbox();
const CASH = 1;

test('coupons of both scopes and kinds, one above 100 %', async () => {
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const cases = [
    ['desc10', 'porcentagem', 10, 'ingresso'],
    ['vale20', 'valor', 20, 'ingresso'],
    ['mega150', 'porcentagem', 150, 'ingresso'],
    ['bar10', 'porcentagem', 10, 'produto'],
    ['bar5', 'valor', 5, 'produto'],
  ] as const;
  for (const [code, tipo, desconto, escopo] of cases) {
    const answer = await sandbox.api('GET', `/eventos/101/cupons/${code}`, { token });
    assert.equal(answer.status, 200, code);
    assert.deepEqual(
      { tipo: answer.body.tipo, desconto: answer.body.desconto, escopo: answer.body.escopo },
      { tipo, desconto, escopo },
      code,
    );
  }
  const missing = await sandbox.api('GET', '/eventos/101/cupons/nada', { token });
  assert.equal(missing.status, 404);
  assert.equal(missing.body.message, 'Cupom não encontrado ou expirado!');
});

test('order bodies are kept as received, with what was answered', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  // bilheteria pays a fixed service fee of R$ 2,00 per item; cash carries no card fee.
  const bodies = [
    // Camarote 1 (area), chair 31 and two standing tickets: 150 + 90 + 240 = 480, fee 8, −10 %.
    orderRequest(
      101,
      CASH,
      440,
      {
        ingressoList: [
          { setor: 1012, tipoingressoList: [{ id: 10121, quantidade: 1 }], area: 1 },
          { setor: 1015, tipoingressoList: [{ id: 10151, quantidade: 1 }], cadeira: 31 },
          { setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 2 }] },
        ],
      },
      { cupom: 'DESC10' },
    ),
    // Under an event session: a box chair and a free seat, 110 + 80, fee 4, R$ 30,00 off.
    orderRequest(
      102,
      CASH,
      164,
      {
        ingressoList: [
          {
            setor: 1022,
            tipoingressoList: [{ id: 10221, quantidade: 1 }],
            sessao: 't102-amanha',
            cadeira: 41,
          },
          { setor: 1021, tipoingressoList: [{ id: 10211, quantidade: 1 }], sessao: 't102-amanha' },
        ],
      },
      { desconto: 30 },
    ),
    // Two seats of table 11, sold seat by seat: 160, fee 4.
    orderRequest(101, CASH, 164, {
      ingressoList: [{ setor: 1013, tipoingressoList: [{ id: 10131, quantidade: 2 }], mesa: 11 }],
    }),
  ];

  const created = [];
  for (const body of bodies.slice(0, 2)) {
    const answer = await sandbox.api('POST', '/pedidos', { token, body });
    assert.equal(answer.status, 201, JSON.stringify(answer.body));
    created.push(answer.body);
  }
  assert.equal(created[0].ticketList.length, 4);
  assert.equal(created[0].valor_total, 440);
  assert.equal(created[1].valor_total, 164);

  // A server error, then the same body again.
  await sandbox.admin('POST', '/faults', { path: '/pedidos', method: 'POST', kind: 'status' });
  assert.equal((await sandbox.api('POST', '/pedidos', { token, body: bodies[2] })).status, 500);
  const retried = await sandbox.api('POST', '/pedidos', { token, body: bodies[2] });
  assert.equal(retried.status, 201);

  // Without the event session: a validation error with its field error.
  const { sessao: _session, ...withoutSession } = (
    bodies[1].ingressoList as Record<string, unknown>[]
  )[1];
  const refused = await sandbox.api('POST', '/pedidos', {
    token,
    body: orderRequest(102, CASH, 84, { ingressoList: [withoutSession] }),
  });
  assert.equal(refused.status, 400);
  assert.deepEqual(refused.body.errors, [
    { field: 'ingressoList', message: 'Informe uma sessão válida do evento!' },
  ]);

  const received = (await sandbox.admin('GET', '/order-requests')).body;
  assert.deepEqual(
    received.map((entry: { answer: unknown; account: unknown }) => [entry.account, entry.answer]),
    [
      ['bilheteria', 201],
      ['bilheteria', 201],
      ['bilheteria', 500],
      ['bilheteria', 201],
      ['bilheteria', 400],
    ],
  );
  const sent = [bodies[0], bodies[1], bodies[2], bodies[2]];
  sent.forEach((body, index) =>
    assert.equal(JSON.stringify(received[index].body), JSON.stringify(body)),
  );
  assert.equal(received[0].orderId, created[0].id);
  assert.equal(received[2].orderId, null);
  assert.equal(received[3].orderId, retried.body.id);

  await sandbox.admin('POST', '/reset');
  assert.deepEqual((await sandbox.admin('GET', '/order-requests')).body, []);
});
