// The path a ticket sale takes: login, events, sectors, availability, order, print payload, reprint, cancel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox } from './support.ts';

const sandbox = useSandbox();

test('a ticket sale from login to the printable order', async () => {
  const device = {
    'x-device-id': '',
    'x-device-name': 'Print Server v0.0.1 ()',
    'x-application-id': 'a'.repeat(40),
  };
  const login = await sandbox.api('POST', '/oauth/token', {
    body: { usuario: 'bilheteria', senha: 'bilheteria123' },
    headers: device,
  });
  assert.equal(login.status, 200);
  for (const member of ['client_id', 'access_token', 'refresh_token', 'expires_in', 'user'])
    assert.ok(login.body[member], `login answer has ${member}`);
  const user = login.body.user;
  assert.equal(
    user.settings.permission.pin,
    '03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4',
  ); // 1234
  assert.match(user.owner.logo.printingThermal, /^http:\/\/127\.0\.0\.1:\d+\/imagens\/.+\.svg$/);
  const token = login.body.access_token as string;

  const events = await sandbox.api('GET', '/eventos?tipo=todos', { token });
  const festival = events.body.find((e: { id: number }) => e.id === 101);
  assert.equal(festival.tem_sessao, 0);
  const picture = await fetch(festival.imagem.url);
  assert.equal(picture.headers.get('content-type'), 'image/svg+xml');

  const sectors = await sandbox.api('GET', '/eventos/101/ingressos/setores', { token });
  const kinds = sectors.body.map(
    (s: { tipo: { nome: string }; tipo_venda: string | null }) => `${s.tipo.nome}/${s.tipo_venda}`,
  );
  for (const kind of ['area/null', 'mesa/lugar', 'mesa/pacote', 'cadeira/null', 'pista/null'])
    assert.ok(kinds.includes(kind), kind);

  const before = await sandbox.api('GET', '/eventos/101/ingressos/setores/1013', { token });
  const table = before.body.mesaList.find((p: { id: number }) => p.id === 11);
  assert.equal(table.quantidade_lugar, 4);

  // Two paid seats and a courtesy at table 11, plus two standing tickets: 160 + 240 + fixed fee 2 × 5.
  const order = await sandbox.api('POST', '/pedidos', {
    token,
    body: orderRequest(101, 1, 410, {
      ingressoList: [
        {
          setor: 1013,
          tipoingressoList: [
            { id: 10131, quantidade: 2 },
            { id: 10133, quantidade: 1 },
          ],
          mesa: 11,
        },
        { setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 2 }] },
      ],
    }),
  });
  assert.equal(order.status, 201, JSON.stringify(order.body));
  const record = order.body;
  assert.equal(record.valor_total, 410);
  assert.equal(record.formapagamento.nome, 'Dinheiro');
  assert.equal(record.pontovenda.id, 7001);
  assert.deepEqual(record.cadastro.cpf_cnpj, '00000000000');
  assert.equal(record.quantidade_ingresso, 5);
  assert.equal(record.ticketList.length, 5);
  assert.equal(
    new Set(record.ticketList.map((t: { codigo: string }) => t.codigo)).size,
    5,
    'codes are unique',
  );
  record.ticketList.forEach((ticket: Record<string, any>, i: number) => {
    assert.equal(ticket.numero, i + 1);
    assert.equal(typeof ticket.codigo, 'string');
    assert.equal(typeof ticket.tipoingresso.tipo, 'string');
    assert.equal(typeof ticket.evento.nome, 'string');
    assert.equal(typeof ticket.evento.data, 'string');
    assert.equal(typeof ticket.evento.hora, 'string');
  });
  assert.equal(record.ticketList[0].lugar, 'Mesa 01');
  assert.equal(record.ticketList[2].tipoingresso.tipo, 'cortesia');
  assert.equal(record.ticketList[4].lugar, undefined);

  const after = await sandbox.api('GET', '/eventos/101/ingressos/setores/1013', { token });
  assert.equal(after.body.mesaList.find((p: { id: number }) => p.id === 11).quantidade_lugar, 1);

  const again = await sandbox.api('GET', `/pedidos/${record.id}`, { token });
  assert.deepEqual(again.body, record);

  const reprint = await sandbox.api('POST', `/pedidos/${record.id}/reimpressao`, {
    token,
    body: {},
  });
  assert.equal(reprint.status, 201);
  assert.equal((await sandbox.admin('GET', '/reprints')).body.length, 1);

  const cancel = await sandbox.api('PATCH', `/pedidos/${record.id}`, {
    token,
    body: { status: 'estornado', motivo: { id: 3, description: 'Desistência' } },
  });
  assert.equal(cancel.status, 200);
  assert.equal(
    (await sandbox.api('GET', `/pedidos/${record.id}`, { token })).body.status.codigo,
    'cancelado',
  );
  const restored = await sandbox.api('GET', '/eventos/101/ingressos/setores/1013', { token });
  assert.equal(restored.body.mesaList.find((p: { id: number }) => p.id === 11).quantidade_lugar, 4);
});

test('orders the service refuses, with the field errors the terminal shows', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const restricted = await sandbox.logIn('restrito', 'restrito123');
  const session = (await sandbox.api('GET', '/eventos', { token })).body.find(
    (e: { id: number }) => e.id === 102,
  ).sessaoList;
  const started = session.find((s: { hash: string }) => s.hash === 't102-comecou').hash;
  const cases: {
    name: string;
    token: string;
    body: Record<string, unknown>;
    status: number;
    message: RegExp;
  }[] = [
    {
      name: 'more seats than the table has free',
      token,
      body: orderRequest(101, 1, 1000, {
        ingressoList: [{ setor: 1013, tipoingressoList: [{ id: 10131, quantidade: 2 }], mesa: 12 }],
      }),
      status: 400,
      message: /esgotados/,
    },
    {
      name: 'an event session that has already started',
      token,
      body: orderRequest(102, 1, 1000, {
        ingressoList: [
          { setor: 1021, tipoingressoList: [{ id: 10211, quantidade: 1 }], sessao: started },
        ],
      }),
      status: 400,
      message: /já começou/,
    },
    {
      name: 'a product coupon on tickets',
      token,
      body: orderRequest(
        101,
        1,
        1000,
        { ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 1 }] }] },
        { cupom: 'BAR10' },
      ),
      status: 400,
      message: /Cupom inválido/,
    },
    {
      name: 'a payment below the total',
      token,
      body: orderRequest(101, 2, 120, {
        ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 1 }] }],
      }),
      status: 400,
      message: /menor que o total/,
    },
    {
      name: 'no buyer for an operator who must identify one',
      token: restricted,
      body: orderRequest(101, 1, 1000, {
        ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 1 }] }],
      }),
      status: 400,
      message: /comprador/,
    },
  ];
  for (const c of cases) {
    const answer = await sandbox.api('POST', '/pedidos', { token: c.token, body: c.body });
    assert.equal(answer.status, c.status, c.name);
    const texts = [
      answer.body.message,
      ...answer.body.errors.map((e: { message: string }) => e.message),
    ].join(' ');
    assert.match(texts, c.message, c.name);
    for (const e of answer.body.errors) assert.equal(typeof e.field, 'string', c.name);
  }
});

test('cross-origin access only for the application origins', async () => {
  const preflight = (origin: string, path = '/v2/pdv/pedidos') =>
    fetch(`${sandbox.origin}${path}`, {
      method: 'OPTIONS',
      headers: {
        Origin: origin,
        'Access-Control-Request-Method': 'POST',
        'Access-Control-Request-Headers': 'authorization,content-type,x-device-id',
      },
    });
  for (const origin of ['pdv://app', 'http://localhost:3000', 'http://127.0.0.1:3000']) {
    const res = await preflight(origin);
    assert.equal(res.status, 204, origin);
    assert.equal(res.headers.get('access-control-allow-origin'), origin);
    assert.match(
      res.headers.get('access-control-allow-headers') ?? '',
      /Authorization.*Content-Type.*x-device-id/,
    );
  }
  const foreign = await preflight('http://evil.example');
  assert.equal(foreign.headers.get('access-control-allow-origin'), null);
  const admin = await preflight('pdv://app', '/__admin/reset');
  assert.equal(admin.headers.get('access-control-allow-origin'), null);
  const get = await fetch(`${sandbox.origin}/v2/pdv/eventos`, { headers: { Origin: 'pdv://app' } });
  assert.equal(get.status, 401);
  assert.equal(
    get.headers.get('access-control-allow-origin'),
    'pdv://app',
    'failures carry CORS too',
  );
});
