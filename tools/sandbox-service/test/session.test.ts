// Access tokens expire after the configured lifetime and are renewed with the refresh token.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { useSandbox } from './support.ts';

const sandbox = useSandbox({ tokenTtlSeconds: 1 });

test('an expired token gets 401 until it is renewed; concurrent renewals both succeed', async () => {
  const login = await sandbox.api('POST', '/oauth/token', {
    body: { usuario: 'caixa', senha: 'caixa123' },
  });
  assert.equal(login.body.expires_in, 1);
  const { access_token, refresh_token, client_id } = login.body;
  assert.equal(
    (await sandbox.api('GET', '/oauth/token', { token: access_token })).body.user.name,
    'Bruno Caixa',
  );

  await sleep(1100);
  const expired = await sandbox.api('GET', '/eventos', { token: access_token });
  assert.equal(expired.status, 401);

  const [a, b] = await Promise.all([
    sandbox.api('PUT', '/oauth/token', { body: { client_id, refresh_token } }),
    sandbox.api('PUT', '/oauth/token', { body: { client_id, refresh_token } }),
  ]);
  for (const renewal of [a, b]) {
    assert.equal(renewal.status, 200);
    assert.equal(
      (await sandbox.api('GET', '/eventos', { token: renewal.body.access_token })).status,
      200,
    );
  }
  const stranger = await sandbox.api('PUT', '/oauth/token', {
    body: { client_id: 'other', refresh_token },
  });
  assert.equal(stranger.status, 401);
});

test('the admin call expires every access token at once', async () => {
  const token = await sandbox.logIn('bilheteria', 'bilheteria123');
  await sandbox.admin('POST', '/tokens/expire');
  assert.equal((await sandbox.api('GET', '/oauth/token', { token })).status, 401);
});

test('a refused login names the field, without telling user and password apart', async () => {
  for (const body of [
    { usuario: 'caixa', senha: 'errada' },
    { usuario: 'ninguem', senha: 'caixa123' },
  ]) {
    const answer = await sandbox.api('POST', '/oauth/token', { body });
    assert.equal(answer.status, 400);
    assert.deepEqual(answer.body.errors, [
      { field: 'senha', message: 'Usuário ou senha inválidos!' },
    ]);
  }
  const logged = (await sandbox.admin('GET', '/requests')).body.filter((r: { body: unknown }) =>
    String(JSON.stringify(r.body)).includes('errada'),
  );
  assert.deepEqual(logged, [], 'passwords never reach the request log');
});
