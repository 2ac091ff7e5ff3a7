// The event and the sale module the terminal chooses by itself, and the tiles that follow.
import assert from 'node:assert/strict';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_text, text_shown, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

scenario('an only event of kind "unico" is chosen by itself and cannot be changed', async (run) => {
  const driver = await run.launch();
  await log_in(driver, accounts.single_event);

  // No event list: the module choice of the one event comes straight away.
  await wait_for_text(
    driver,
    'Selecione o tipo de venda que deseja utilizar para o evento selecionado.',
  );
  assert.ok(await text_shown(driver, 'Festa Única'), 'the choice is titled by the event');
  await click_text(driver, 'Produtos');

  await wait_for_text(driver, 'Registre a venda de produtos');
  await wait_for_text(driver, 'Trocar tipo');
  assert.equal(await text_shown(driver, 'Trocar evento'), false, 'the only event stays');
});

scenario('an event with one module available for the account opens its sale home', async (run) => {
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');

  await wait_for_text(driver, 'Registre a venda de produtos');
  await wait_for_text(driver, 'Trocar evento');
  assert.equal(await text_shown(driver, 'Trocar tipo'), false, 'no other module to change to');
});
