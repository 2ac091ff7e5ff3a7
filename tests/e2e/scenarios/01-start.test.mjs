// Start-up as the operator sees it on a new machine: splash, then the login screen.
import assert from 'node:assert/strict';

import { e2e_suite } from '../harness/suite.mjs';
import { field, wait_for_route, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url);

scenario('a first start ends the splash and shows the login screen', async (run) => {
  const driver = await run.launch();

  await wait_for_route(driver, '/login');
  await wait_for_text(driver, 'Ponto de Venda');
  await wait_for_text(driver, 'v0.0.1');
  for (const label of ['Usuário:', 'Senha:']) {
    assert.equal(
      await (await field(driver, label)).getAttribute('value'),
      '',
      `${label} starts empty`,
    );
  }
  assert.equal(await (await field(driver, 'Senha:')).getAttribute('type'), 'password');

  // The main window is shown only when the splash phase has ended.
  await driver.wait(
    async () => (await driver.executeScript('return document.visibilityState')) === 'visible',
    10000,
    'main window never shown',
  );
  assert.equal(await driver.getTitle(), 'Bilhera Tickets - PDV');
});
