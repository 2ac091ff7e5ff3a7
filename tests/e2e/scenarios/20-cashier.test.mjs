// The cash register of an account with cashier control: opening, a cash sale, addition,
// a withdrawal behind the PIN, the statement, and closing back to the opening screen.
import assert from 'node:assert/strict';

import { By, Key } from 'selenium-webdriver';

import { type_amount } from '../harness/cashier.mjs';
import { choose_event, log_in } from '../harness/journeys.mjs';
import {
  open_sale_screen,
  press_in,
  seed_printer,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_text,
  fill,
  page_text,
  text_shown,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

// Addition "yes", withdrawal "yesWithPIN", closing "yes" (tools/sandbox-service/README.md).
const cashier = { username: 'tesouraria', password: 'tesouraria123', pin: '2468' };

/** The amount under "Valor em caixa:" on the cashier control screen, once it settles on `text`. */
async function wait_for_cash(driver, text) {
  let last = null;
  await driver.wait(
    async () => {
      const [box] = await driver.findElements(By.css('[data-testid="cash-in-register"]'));
      last = box ? await box.getText().catch(() => null) : null;
      return last === text;
    },
    20000,
    () => `cash is ${last}, not ${text}`,
  );
}

/** Closes the cash operation dialog through its left button once the operation succeeded. */
async function finish_operation(driver, success_text) {
  await wait_for_text(driver, success_text);
  await click_button(driver, 'Fechar', { selector: '[role="dialog"] button' });
  await driver.wait(
    async () => (await driver.findElements(By.css('[role="dialog"]'))).length === 0,
    20000,
    'the dialog stays open',
  );
}

/** The statement as the sandbox keeps it, read with a login of its own. */
async function sandbox_statement(origin) {
  const api = `${origin}/v2/pdv`;
  const login = await fetch(`${api}/oauth/token`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ usuario: cashier.username, senha: cashier.password }),
  });
  const { access_token } = await login.json();
  const answer = await fetch(`${api}/caixas/extrato`, {
    headers: { Authorization: `Bearer ${access_token}` },
  });
  return await answer.json();
}

/** Stage names on stdout, so a run that times out still tells how far it went. */
const started = Date.now();
const step = (name) =>
  console.log(`cashier e2e: ${((Date.now() - started) / 1000).toFixed(1)} s ${name}`);

const money = (value) =>
  `R$ ${value.toLocaleString('pt-BR', { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;

scenario(
  'open the register, sell in cash, add, withdraw behind the PIN, read it, close',
  async (run) => {
    seed_printer(run.settings_path, run.printer.host);
    const driver = await run.launch();
    await log_in(driver, cashier);
    await wait_for_text(driver, 'Abertura de caixa');

    // Opening: nothing can be sold before it.
    step('Opening: nothing can be sold before it.');
    await wait_for_text(driver, 'Informe o valor para abertura do Caixa.');
    await type_amount(driver, '100');
    await click_button(driver, 'Abrir caixa');
    await wait_for_text(driver, 'Caixa aberto com sucesso! :)');
    await click_button(driver, 'Fechar');

    // One ticket sold in cash.
    step('One ticket sold in cash.');
    await choose_event(driver, 'Festival de Verão');
    await click_text(driver, 'Ingressos');
    await open_sale_screen(driver, 'tickets');
    await click_text(driver, 'Pista');
    await press_in(driver, 'Meia-entrada', 'Aumentar');
    await click_button(driver, 'Pagamento');
    await wait_for_text(driver, 'Resumo da Venda');
    await click_button(driver, 'Dinheiro');
    await wait_for_text(driver, 'Pagamento em dinheiro');
    await fill(driver, 'Valor pago:', '60');
    await click_button(driver, 'Confirmar', { selector: '[role="dialog"] button' });
    await wait_for_sale_finished(driver);
    await run.printer.wait_for_pages(1);
    await click_button(driver, 'Nova venda');
    await driver.wait(
      async () => (await driver.findElements(By.css('[role="dialog"]'))).length === 0,
      20000,
      'the checkout stays open',
    );

    // The cashier control screen from the sale home.
    step('The cashier control screen from the sale');
    await click_text(driver, 'Início');
    await wait_for_route(driver, '/');
    await click_text(driver, 'Caixa');
    await wait_for_route(driver, '/cashier');
    await wait_for_cash(driver, 'R$ 160,00');

    await click_text(driver, 'Reforço de Caixa');
    await wait_for_text(driver, 'Informe o valor a ser adicionado ao caixa.');
    await type_amount(driver, '50');
    await click_button(driver, 'Confirmar', { selector: '[role="dialog"] button' });
    await finish_operation(driver, 'Operação realizada com sucesso! :)');
    await wait_for_cash(driver, 'R$ 210,00');

    // The withdrawal asks for the PIN first: a wrong one is refused, the right one opens it.
    step('The withdrawal asks for the PIN first: a');
    await click_text(driver, 'Sangria');
    await wait_for_text(driver, 'Autorizar sangria de caixa');
    const pin = await driver.findElement(By.css('[role="dialog"] input[aria-label="PIN"]'));
    await pin.sendKeys('1111');
    await wait_for_text(driver, 'O PIN informado é inválido!');
    assert.equal(
      (await page_text(driver)).includes('Informe o valor a ser retirado do caixa.'),
      false,
      'no withdrawal without the PIN',
    );
    await pin.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await pin.sendKeys(cashier.pin);
    await wait_for_text(driver, 'Informe o valor a ser retirado do caixa.');
    await type_amount(driver, '30');
    await click_button(driver, 'Confirmar', { selector: '[role="dialog"] button' });
    await finish_operation(driver, 'Operação realizada com sucesso! :)');
    await wait_for_cash(driver, 'R$ 180,00');

    // The statement lists the sale and both operations, with the sandbox's balance.
    step('The statement lists the sale and both op');
    await click_text(driver, 'Movimentações');
    await wait_for_route(driver, '/cashier/balance');
    await wait_for_text(driver, 'Dinheiro em caixa');
    const statement = await sandbox_statement(run.sandbox.origin);
    const shown = (await page_text(driver)).replace(/\s+/g, ' ');
    for (const text of [
      'Valor inicial R$ 100,00',
      'Reforço de Caixa + R$ 50,00',
      'Vendas em dinheiro + R$ 60,00',
      '- Sangria de Caixa R$ 30,00',
      'Total de entradas + R$ 110,00',
      'Total de saídas R$ 30,00',
      `Dinheiro em caixa ${money(statement.valor)}`,
    ]) {
      assert.ok(shown.includes(text), `statement shows "${text}":\n${shown}`);
    }
    assert.equal(statement.valor, 180);

    // Closing, then home asks for the opening again.
    step('Closing, then home asks for the opening ');
    await driver.navigate().back();
    await wait_for_route(driver, '/cashier');
    await click_text(driver, 'Fechar Caixa');
    await wait_for_text(driver, 'Conte o dinheiro da gaveta');
    await type_amount(driver, '180');
    await click_button(driver, 'Continuar', { selector: '[role="dialog"] button' });
    await click_button(driver, 'Fechar caixa', { selector: '[role="dialog"] button' });
    await finish_operation(driver, 'Caixa fechado com sucesso! :)');
    // The control screen now shows the closed register and the way to the opening.
    await wait_for_text(driver, 'Caixa fechado');
    assert.ok(!(await text_shown(driver, 'Reforço de Caixa')), 'no addition on a closed register');
    await click_button(driver, 'Abrir caixa');
    await wait_for_route(driver, '/');
    await wait_for_text(driver, 'Realize a abertura de caixa para começar a vender.');
    await wait_for_text(driver, 'Abrir caixa', { selector: 'button' });
  },
);
