// Offline reserves: units leave online sale when reserved, are sold later under their own codes,
// and go back to online sale when returned unsold or when the reserve runs out.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox, type Client } from './support.ts';

const sandbox = useSandbox();
const shortLived = useSandbox({ reserveTtlSeconds: 1 });
const CASH = 1;
const PIX = 4;
const PISTA = { setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 4 }] };
// Two standing tickets of event 101 (R$ 120,00 each) plus bilheteria's R$ 2,00 a ticket.
const TWO_TICKETS = {
  ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 2 }] }],
};

async function pistaLeft(client: Client, token: string): Promise<number> {
  return (await client.api('GET', '/eventos/101/ingressos/setores/1011', { token })).body
    .quantidade_lugar;
}

async function reserveFour(client: Client, token: string) {
  const answer = await client.api('POST', '/eventos/101/reservas-offline', {
    token,
    body: { ingressoList: [PISTA] },
  });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  return answer.body;
}

function sendOffline(
  client: Client,
  token: string,
  key: string,
  offline: Record<string, unknown>,
  payment = CASH,
) {
  return client.api('POST', '/pedidos', {
    token,
    headers: { 'Idempotency-Key': key },
    body: orderRequest(101, payment, 244, TWO_TICKETS, { offline }),
  });
}

test('a reserve takes its units from online sale and carries a printable record per unit', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const before = await pistaLeft(sandbox, token);
  const reserve = await reserveFour(sandbox, token);

  assert.equal(await pistaLeft(sandbox, token), before - 4);
  assert.equal(reserve.status, 'ativa');
  assert.ok(Date.parse(reserve.validade) > Date.now());
  assert.equal(reserve.ticketList.length, 4);
  assert.equal(new Set(reserve.ticketList.map((t: { codigo: string }) => t.codigo)).size, 4);
  for (const unit of reserve.ticketList) {
    assert.equal(unit.situacao, 'reservado');
    assert.deepEqual(unit.setor, { id: 1011, nome: 'Pista' });
    assert.equal(unit.tipoingresso.id, 10111);
    assert.equal(unit.evento.id, 101);
    assert.equal(unit.valor, 120);
  }

  const bar = await sandbox.logIn('bar', 'bar123');
  const stockOf = async () =>
    (await sandbox.api('GET', '/eventos/105/produtos', { token: bar })).body.find(
      (p: { id: number }) => p.id === 501,
    ).estoque;
  const stock = await stockOf();
  const vouchers = await sandbox.api('POST', '/eventos/105/reservas-offline', {
    token: bar,
    body: { produtoList: [{ id: 501, quantidade: 3 }] },
  });
  assert.equal(vouchers.status, 201);
  assert.equal(vouchers.body.voucherList.length, 3);
  assert.equal(vouchers.body.voucherList[0].produto.id, 501);
  assert.equal(await stockOf(), stock - 3);
});

test('a reserve is refused what the counter could not sell offline', async () => {
  await sandbox.admin('POST', '/reset');
  const cases: [string, string, string, unknown, number, RegExp][] = [
    ['no permission', 'restrito', 'restrito123', { ingressoList: [PISTA] }, 403, /permissão/],
    [
      'a sector of places',
      'bilheteria',
      'bilheteria123',
      {
        ingressoList: [{ setor: 1012, area: 1, tipoingressoList: [{ id: 10121, quantidade: 1 }] }],
      },
      400,
      /lugares/,
    ],
    [
      'more than is left',
      'bilheteria',
      'bilheteria123',
      {
        ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 100_000 }] }],
      },
      400,
      /insuficiente/,
    ],
    ['nothing asked', 'bilheteria', 'bilheteria123', {}, 400, /Informe/],
  ];
  for (const [name, usuario, senha, body, status, message] of cases) {
    const token = await sandbox.logIn(usuario, senha);
    const answer = await sandbox.api('POST', '/eventos/101/reservas-offline', { token, body });
    assert.equal(answer.status, status, name);
    assert.match(answer.body.message, message, name);
  }
});

test('the sale sent later carries the reserve codes, once per key, and each code sells once', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const reserve = await reserveFour(sandbox, token);
  const left = await pistaLeft(sandbox, token);
  const codes = reserve.ticketList.map((t: { codigo: string }) => t.codigo);
  const soldAt = new Date().toISOString();
  const offline = { reserva: reserve.id, codigos: codes.slice(0, 2), vendido_em: soldAt };

  const sent = await sendOffline(sandbox, token, 'offline-1', offline);
  assert.equal(sent.status, 201, JSON.stringify(sent.body));
  assert.deepEqual(
    sent.body.ticketList.map((t: { codigo: string }) => t.codigo),
    codes.slice(0, 2),
  );
  assert.deepEqual(sent.body.offline, { reserva: reserve.id, vendido_em: soldAt });
  assert.equal(await pistaLeft(sandbox, token), left, 'the units were taken by the reserve');

  const again = await sendOffline(sandbox, token, 'offline-1', offline);
  assert.equal(again.status, 201);
  assert.equal(again.body.id, sent.body.id);
  assert.equal((await sandbox.admin('GET', '/orders')).body.length, 1);

  const refusals: [string, Record<string, unknown>, number, RegExp][] = [
    ['a code sold already', offline, CASH, /já foi vendido no pedido/],
    [
      'a code not in the reserve',
      { ...offline, codigos: [codes[2], 'NAOEXISTE123'] },
      CASH,
      /não pertence/,
    ],
    ['fewer codes than items', { ...offline, codigos: [codes[2]] }, CASH, /não correspondem/],
    ['a code twice', { ...offline, codigos: [codes[2], codes[2]] }, CASH, /duas vezes/],
    ['an unknown reserve', { ...offline, reserva: 999 }, CASH, /não encontrada/],
    ['pix', { ...offline, codigos: codes.slice(2) }, PIX, /PIX/],
  ];
  for (const [name, body, payment, message] of refusals) {
    const refused = await sendOffline(sandbox, token, `offline-${name}`, body, payment);
    assert.equal(refused.status, 400, name);
    assert.match(refused.body.message, message, name);
  }
  assert.equal((await sandbox.admin('GET', '/orders')).body.length, 1);
  const stored = (await sandbox.api('GET', `/reservas-offline/${reserve.id}`, { token })).body;
  assert.deepEqual(
    stored.ticketList.map((t: { situacao: string; pedido: number | null }) => [
      t.situacao,
      t.pedido,
    ]),
    [
      ['vendido', sent.body.id],
      ['vendido', sent.body.id],
      ['reservado', null],
      ['reservado', null],
    ],
    'a refused sale takes nothing',
  );
});

test('unsold codes go back to online sale; a sold one cannot; a return sent again changes nothing', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const reserve = await reserveFour(sandbox, token);
  const codes = reserve.ticketList.map((t: { codigo: string }) => t.codigo);
  const sold = await sendOffline(sandbox, token, 'k', {
    reserva: reserve.id,
    codigos: codes.slice(0, 2),
    vendido_em: new Date().toISOString(),
  });
  assert.equal(sold.status, 201);
  const left = await pistaLeft(sandbox, token);

  const giveBack = (codigos: string[]) =>
    sandbox.api('POST', `/reservas-offline/${reserve.id}/devolucao`, { token, body: { codigos } });
  const refused = await giveBack(codes);
  assert.equal(refused.status, 400);
  assert.match(refused.body.message, /já foi vendido/);
  assert.equal(await pistaLeft(sandbox, token), left, 'a refused return gives nothing back');

  for (let i = 0; i < 2; i++) {
    const returned = await giveBack(codes.slice(2));
    assert.equal(returned.status, 200);
    assert.equal(returned.body.status, 'encerrada');
    assert.equal(await pistaLeft(sandbox, token), left + 2);
  }
  const late = await sendOffline(sandbox, token, 'k2', {
    reserva: reserve.id,
    codigos: codes.slice(2),
    vendido_em: new Date().toISOString(),
  });
  assert.equal(late.status, 400);
  assert.match(late.body.message, /devolvido/);
});

test('a reserve past its time returns by itself and refuses the sales sent after', async () => {
  await shortLived.admin('POST', '/reset');
  const token = await shortLived.logIn('bilheteria', 'bilheteria123');
  const before = await pistaLeft(shortLived, token);
  const reserve = await reserveFour(shortLived, token);
  assert.equal(await pistaLeft(shortLived, token), before - 4);
  await new Promise((resolve) => setTimeout(resolve, 1300));

  assert.equal(await pistaLeft(shortLived, token), before, 'back without being asked');
  const read = await shortLived.api('GET', `/reservas-offline/${reserve.id}`, { token });
  assert.equal(read.body.status, 'expirada');
  const sent = await sendOffline(shortLived, token, 'k', {
    reserva: reserve.id,
    codigos: reserve.ticketList.slice(0, 2).map((t: { codigo: string }) => t.codigo),
    vendido_em: new Date(Date.parse(reserve.validade) - 100).toISOString(),
  });
  assert.equal(sent.status, 400);
  assert.match(sent.body.message, /venceu/);
  assert.equal(await pistaLeft(shortLived, token), before);
});

test('another point of sale does not see the reserve', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const reserve = await reserveFour(sandbox, token);
  const other = await sandbox.logIn('gerente', 'gerente123');
  const read = await sandbox.api('GET', `/reservas-offline/${reserve.id}`, { token: other });
  assert.equal(read.status, 404);
});
