// Logging in against the ticketing service and getting to the point of selling.
import assert from 'node:assert/strict';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_text,
  current_route,
  fill,
  text_shown,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

scenario('a wrong password shows the alert text of the service', async (run) => {
  const driver = await run.launch();
  await fill(driver, 'Usuário:', accounts.box_office.username);
  await fill(driver, 'Senha:', 'not-the-password');
  await click_button(driver, 'Entrar');

  await wait_for_text(driver, 'Ops, há algo errado! :(');
  await wait_for_text(driver, 'Usuário ou senha inválidos!');
  await click_button(driver, 'Ok, entendi!');
  await driver.wait(
    async () => !(await text_shown(driver, 'Usuário ou senha inválidos!')),
    5000,
    'the alert stays open',
  );
  assert.equal(await current_route(driver), '/login');
});

scenario(
  'login leads through the event list and the sale module choice to the sale home',
  async (run) => {
    const driver = await run.launch();
    await log_in(driver, accounts.box_office);

    await wait_for_text(driver, 'Eventos');
    await choose_event(driver, 'Festival de Verão');

    // The festival sells tickets and products, so the operator picks one.
    await wait_for_text(
      driver,
      'Selecione o tipo de venda que deseja utilizar para o evento selecionado.',
    );
    await wait_for_text(driver, 'Registre a venda de produtos');
    await click_text(driver, 'Ingressos');

    await wait_for_text(driver, 'Vender');
    await wait_for_text(driver, 'Registre a venda de ingressos');
    for (const tile of ['Trocar tipo', 'Trocar evento']) await wait_for_text(driver, tile);
    assert.ok(
      await text_shown(driver, 'Festival de Verão'),
      'the sale home is titled by the event',
    );
    assert.equal(
      await text_shown(driver, 'Caixa'),
      false,
      'no cash register tile without cashier control',
    );
  },
);
