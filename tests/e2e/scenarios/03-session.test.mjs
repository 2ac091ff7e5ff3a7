// The login session across restarts: kept until the operator logs out, with its tokens in the
// keychain and never in the settings file.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

import { accounts, log_in, log_out } from '../harness/journeys.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { current_route, invoke_from_page, wait_for_route, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

const session_key = '@STORAGE_KEY_USER_SESSION';
const secret_keys = ['pdv.access_token', 'pdv.refresh_token', 'pdv.pin_digest'];
const event_list_hint = 'Selecione o evento que deseja utilizar.';

function read_settings(path) {
  return existsSync(path) ? readFileSync(path, 'utf8') : '';
}

scenario('a restart keeps the session and the settings file holds no token', async (run) => {
  let driver = await run.launch();
  await log_in(driver, accounts.box_office);
  await wait_for_text(driver, event_list_hint);

  const secrets = [];
  for (const key of secret_keys) {
    const answer = await invoke_from_page(driver, 'secret_get', { key });
    assert.ok(
      answer.ok && typeof answer.value === 'string' && answer.value.length > 0,
      `${key} in the keychain`,
    );
    secrets.push(answer.value);
  }

  driver = await run.restart();
  // Straight to the event list, which the service only answers with a valid token.
  await wait_for_text(driver, event_list_hint);
  await wait_for_text(driver, 'Festival de Verão');
  assert.equal(await current_route(driver), '/');

  const text = read_settings(run.settings_path);
  const settings = JSON.parse(text);
  const session = settings[session_key];
  assert.equal(session.user.name, accounts.box_office.name);
  for (const member of ['access_token', 'refresh_token'])
    assert.ok(!(member in session), `${member} stored`);
  assert.equal(session.user.settings?.permission?.pin, undefined, 'PIN digest stored');
  for (const secret of secrets)
    assert.ok(!text.includes(secret), 'a credential is in the settings file');
});

/** The settings file once the session and the user name are gone from it, or after 5 s. */
async function settings_after_logout(path) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const settings = JSON.parse(read_settings(path) || '{}');
    const gone = !(session_key in settings) && !('@STORAGE_KEY_USERNAME_LOGIN' in settings);
    if (gone || Date.now() > deadline) return settings;
    await sleep(50);
  }
}

scenario('logout returns to the login screen and a restart stays there', async (run) => {
  let driver = await run.launch();
  await log_in(driver, accounts.box_office);
  await wait_for_text(driver, event_list_hint);

  await log_out(driver);
  await wait_for_text(driver, 'Ponto de Venda');
  // The login screen can show a moment before the logout's last removal reaches the file.
  const settings = await settings_after_logout(run.settings_path);
  assert.equal(settings[session_key], undefined, 'the session record outlived the logout');
  assert.equal(
    settings['@STORAGE_KEY_USERNAME_LOGIN'],
    undefined,
    'the user name outlived the logout',
  );
  for (const key of secret_keys) {
    const answer = await invoke_from_page(driver, 'secret_get', { key });
    assert.equal(answer.value ?? null, null, `${key} left in the keychain`);
  }

  driver = await run.restart();
  await wait_for_route(driver, '/login');
  await wait_for_text(driver, 'Ponto de Venda');
});
