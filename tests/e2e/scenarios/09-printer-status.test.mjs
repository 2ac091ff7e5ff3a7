// The printer's status around a sale: out of paper before the print (the operator fixes it and
// prints), the progress of a long job, and the cash register statement on paper after a closing.
import assert from 'node:assert/strict';

import { type_amount } from '../harness/cashier.mjs';
import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import {
  open_sale_screen,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_named,
  click_text,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

/** The "bar" login with `count` waters in the cart, at the checkout. */
async function waters_at_checkout(run, count) {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  for (let k = 0; k < count; k += 1) await click_named(driver, 'Água mineral 500 ml');
  await wait_for_labelled_text(driver, 'Total do pedido', `R$ ${5 * count},00`);
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  return driver;
}

async function pay_in_cash(driver) {
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
  await wait_for_sale_finished(driver);
}

scenario(
  'out of paper before the print: the operator is told, fixes it and prints',
  async (run) => {
    const driver = await waters_at_checkout(run, 2);
    await run.printer.control('state paper-out');
    const since = run.printer.pages().length;
    await pay_in_cash(driver);

    await wait_for_text(driver, 'A impressora está sem papel.');
    await screenshot_at(driver, 'out-of-paper', 1024, 768);
    assert.equal(run.printer.pages().length, since, 'nothing printed without paper');

    // New paper in: the same print goes through.
    await run.printer.control('state ready');
    await click_button(driver, 'Tentar imprimir');
    await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
    await wait_for_text(driver, 'Nova venda');
  },
);

scenario('a 20-voucher sale shows its progress while the printer works', async (run) => {
  const driver = await waters_at_checkout(run, 20);
  // A printer that takes a while per page, with paper running low.
  await run.printer.control('page-ms 250');
  await run.printer.control('state paper-low');
  const since = run.printer.pages().length;
  await pay_in_cash(driver);

  await driver.wait(
    async () =>
      /Imprimindo \d+ de 20\.\.\./.test(
        await driver.executeScript('return document.body.innerText'),
      ),
    30000,
    'no progress shown',
  );
  await screenshot_at(driver, 'print-progress', 1024, 768);
  await run.printer.wait_for_pages(20, { since, timeout_ms: 60000 });
  await wait_for_text(driver, 'Pouco papel na impressora.', { timeout_ms: 30000 });
  await screenshot_at(driver, 'paper-low', 1024, 768);
});

scenario('the closing report goes on paper with the closing', async (run) => {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await log_in(driver, { username: 'tesouraria', password: 'tesouraria123' });
  await wait_for_text(driver, 'Informe o valor para abertura do Caixa.');
  await type_amount(driver, '100');
  await click_button(driver, 'Abrir caixa');
  await wait_for_text(driver, 'Caixa aberto com sucesso! :)');
  await click_button(driver, 'Fechar');
  await choose_event(driver, 'Festival de Verão');
  await click_text(driver, 'Ingressos');
  await click_text(driver, 'Caixa');
  await wait_for_route(driver, '/cashier');
  const since = run.printer.pages().length;
  await click_text(driver, 'Fechar Caixa');
  await wait_for_text(driver, 'Conte o dinheiro da gaveta');
  await type_amount(driver, '100');
  await click_button(driver, 'Continuar', { selector: '[role="dialog"] button' });
  await click_button(driver, 'Fechar caixa', { selector: '[role="dialog"] button' });
  await wait_for_text(driver, 'Caixa fechado com sucesso! :)');
  const [page] = await run.printer.wait_for_pages(1, { since, timeout_ms: 30000 });
  assert.ok(page.height > 100, `a closing report of ${page.width}x${page.height} dots`);

  // Once more on the operator's asking.
  await click_button(driver, 'Imprimir fechamento', { selector: '[role="dialog"] button' });
  await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
  await screenshot_at(driver, 'closing-report-printed', 1024, 768);
});
