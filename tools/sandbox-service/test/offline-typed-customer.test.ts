// A buyer typed at the counter while offline travels with the sale and is registered by the
// service when the sale is sent, unless a registration with that document exists already.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { orderRequest, useSandbox, type Client } from './support.ts';

const sandbox = useSandbox();
const CASH = 1;
const ONE_TICKET = {
  ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 1 }] }],
};
const NEW_BUYER = {
  id: null,
  cpf_cnpj: '390.533.447-05',
  nome: 'Ana Souza',
  email: 'ana@example.com',
  celular: '11912345678',
};

async function reserveCodes(
  client: Client,
  token: string,
): Promise<{ id: number; codes: string[] }> {
  const answer = await client.api('POST', '/eventos/101/reservas-offline', {
    token,
    body: { ingressoList: [{ setor: 1011, tipoingressoList: [{ id: 10111, quantidade: 3 }] }] },
  });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  return {
    id: answer.body.id,
    codes: answer.body.ticketList.map((t: { codigo: string }) => t.codigo),
  };
}

function sendWithBuyer(
  client: Client,
  token: string,
  key: string,
  reserve: number,
  code: string,
  cadastro: Record<string, unknown>,
) {
  const offline = { reserva: reserve, codigos: [code], vendido_em: new Date().toISOString() };
  return client.api('POST', '/pedidos', {
    token,
    headers: { 'Idempotency-Key': key },
    body: { ...orderRequest(101, CASH, 122, ONE_TICKET, { offline }), cadastro },
  });
}

async function customersWith(client: Client, token: string, document: string) {
  return (await client.api('GET', `/cadastros?cpf_cnpj=${document}`, { token })).body as {
    id: number;
    nome: string;
    email: string;
    celular: string;
  }[];
}

test('a typed new buyer is registered once with the sale, and sending it again registers none', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const { id: reserve, codes } = await reserveCodes(sandbox, token);

  const first = await sendWithBuyer(sandbox, token, 'typed-1', reserve, codes[0], NEW_BUYER);
  const again = await sendWithBuyer(sandbox, token, 'typed-1', reserve, codes[0], NEW_BUYER);

  assert.equal(first.status, 201, JSON.stringify(first.body));
  assert.deepEqual(again.body, first.body);
  const registered = await customersWith(sandbox, token, '39053344705');
  assert.equal(registered.length, 1);
  const { nome, email, celular } = registered[0];
  assert.deepEqual(
    { nome, email, celular },
    { nome: 'Ana Souza', email: 'ana@example.com', celular: '11912345678' },
  );
  assert.equal(first.body.cadastro.id, registered[0].id);
  assert.equal(first.body.cadastro.nome, 'Ana Souza');
});

test('a typed buyer whose document is registered already is sold to that registration', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const { id: reserve, codes } = await reserveCodes(sandbox, token);
  const typed = { ...NEW_BUYER, cpf_cnpj: '529.982.247-25', nome: 'Maria Silva' };

  const answer = await sendWithBuyer(sandbox, token, 'typed-known', reserve, codes[0], typed);

  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  assert.equal(answer.body.cadastro.id, 9001);
  assert.equal(answer.body.cadastro.nome, 'Maria da Silva');
  assert.equal((await customersWith(sandbox, token, '52998224725')).length, 1);
});

test('a typed buyer the service cannot register refuses the sale and takes nothing', async () => {
  await sandbox.admin('POST', '/reset');
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  const { id: reserve, codes } = await reserveCodes(sandbox, token);
  const cases: [Record<string, unknown>, string][] = [
    [{ ...NEW_BUYER, cpf_cnpj: '390.533.447-00' }, 'O CPF/CNPJ informado é inválido!'],
    [{ ...NEW_BUYER, nome: 'Ana' }, 'Informe o nome e sobrenome!'],
    [{ ...NEW_BUYER, email: 'ana@' }, 'Informe um e-mail válido!'],
  ];

  for (const [i, [cadastro, message]] of cases.entries()) {
    const answer = await sendWithBuyer(sandbox, token, `bad-${i}`, reserve, codes[0], cadastro);
    assert.equal(answer.status, 400, message);
    assert.deepEqual(answer.body.errors, [{ field: 'cadastro', message }]);
  }

  assert.equal((await customersWith(sandbox, token, '39053344705')).length, 0);
  const afterwards = await sendWithBuyer(sandbox, token, 'good', reserve, codes[0], NEW_BUYER);
  assert.equal(afterwards.status, 201, JSON.stringify(afterwards.body));
});
