// No paid order unknown to the terminal and no ticket printed twice: a kill while the order's
// answer is on its way, and "Cancelar venda" after a lost answer. Each ends with one order at the
// service and every page printed once.
import assert from 'node:assert/strict';

import { application_pids } from '../harness/app.mjs';
import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { ledger_entries } from '../harness/ledger.mjs';
import { decode_qr_codes } from '../harness/printer.mjs';
import { sandbox_admin } from '../harness/saleResult.mjs';
import {
  open_sale_screen,
  sandbox_orders,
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
  current_route,
  text_shown,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

const UNPRINTED = 'Há vendas pagas que não foram impressas.';
const UNKNOWN_OUTCOME = 'o pedido pode já ter sido registrado';
const WATER = 'Água mineral 500 ml';

async function wait_until(condition, timeout_ms, message) {
  const deadline = Date.now() + timeout_ms;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(message);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** The "bar" login at the product screen, with the suite's printer. */
async function at_the_bar(run) {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await open_sale_screen(driver, 'products');
  return driver;
}

async function pay_waters_in_cash(driver, count, total) {
  for (let unit = 0; unit < count; unit += 1) await click_named(driver, WATER);
  await wait_for_labelled_text(driver, 'Total do pedido', total);
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
}

/**
 * The ledger's sales of the one account that sold, as the host wrote them; the ledger leaves out
 * members without a value, so a sale never printed has a null print time here.
 */
const journal_entries = (run) =>
  ledger_entries(run.data_home, accounts.bar.username).map((entry) => ({
    printedAt: null,
    ...entry,
  }));

/** Every voucher of `order` printed once, in order, from page `since` on; nothing more. */
async function printed_once(run, driver, order, since) {
  const pages = await run.printer.wait_for_pages(order.voucherList.length, {
    since,
    timeout_ms: 60000,
  });
  for (const [index, voucher] of order.voucherList.entries()) {
    assert.deepEqual(
      await decode_qr_codes(pages[index].png),
      [voucher.codigo],
      `page ${index + 1}`,
    );
  }
  await driver.sleep(1500);
  assert.equal(run.printer.pages().length, since + order.voucherList.length, 'printed once');
}

scenario(
  'killed with the answer on its way: offered after the restart, printed once',
  async (run) => {
    let driver = await at_the_bar(run);
    const since = run.printer.pages().length;
    const admin = sandbox_admin(run.sandbox);
    // The service makes the order and holds its answer: the terminal dies meanwhile.
    await admin.add_fault({ path: '/pedidos', method: 'POST', kind: 'late', delayMs: 30000 });
    await pay_waters_in_cash(driver, 2, 'R$ 10,00');
    await wait_until(
      async () => (await sandbox_orders(run.sandbox)).length === 1,
      20000,
      'the order was not made',
    );
    const [pid] = application_pids(run.data_home);
    assert.ok(pid, 'the application runs');
    process.kill(pid, 'SIGKILL');
    await wait_until(() => application_pids(run.data_home).length === 0, 10000, 'still running');
    await run.close();
    assert.deepEqual(
      journal_entries(run).map((entry) => entry.status),
      ['registering'],
      'the attempt was on disk before the request left',
    );

    driver = await run.launch();
    await wait_until(
      async () =>
        (await current_route(driver)) === '/login' || (await text_shown(driver, UNPRINTED)),
      40000,
      'neither the login nor the notice shown',
    );
    if ((await current_route(driver)) === '/login') await log_in(driver, accounts.bar);
    await wait_for_text(driver, UNPRINTED, { timeout_ms: 30000 });
    const orders = await sandbox_orders(run.sandbox);
    assert.equal(orders.length, 1, 'one order at the service');
    const order = orders[0].order ?? orders[0];

    await click_button(driver, 'Ver vendas');
    await wait_for_route(driver, '/sales/day');
    await wait_for_text(driver, 'Não impressa');
    await click_text(driver, String(order.numero), { selector: 'td' });
    await click_button(driver, 'Imprimir');
    await printed_once(run, driver, order, since);
    await wait_for_text(driver, 'Reimprimir voucher', { selector: 'button' });
    assert.equal((await sandbox_orders(run.sandbox)).length, 1, 'still one order');
  },
);

scenario(
  '"Cancelar venda" after a lost answer: paid, not printed, no second order',
  async (run) => {
    const driver = await at_the_bar(run);
    const since = run.printer.pages().length;
    const admin = sandbox_admin(run.sandbox);
    await admin.add_fault({ path: '/pedidos', method: 'POST', kind: 'drop_after' });
    await pay_waters_in_cash(driver, 2, 'R$ 10,00');
    await wait_for_text(driver, 'Não foi possível registrar a venda!', { timeout_ms: 30000 });
    await wait_for_text(driver, UNKNOWN_OUTCOME);
    await click_button(driver, 'Cancelar venda');
    await wait_for_text(driver, 'Deseja mesmo cancelar a venda?');
    await click_button(driver, 'Sim, cancelar');

    // The attempt is kept and sent again under its key: the service's order, paid, not printed.
    await wait_until(
      () => journal_entries(run).some((entry) => entry.status === 'paid'),
      30000,
      'the order was not found again',
    );
    const [entry] = journal_entries(run);
    assert.equal(entry.printedAt, null, 'not printed');
    assert.equal(entry.request, undefined, 'the request left the journal with the answer');
    const orders = await sandbox_orders(run.sandbox);
    assert.equal(orders.length, 1);
    const order = orders[0].order ?? orders[0];
    assert.equal(entry.id, order.id);

    // The same cart again: the paid sale is offered instead of a second order.
    await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 10,00');
    await click_button(driver, 'Pagamento');
    await wait_for_text(driver, 'Há uma venda paga e não impressa de R$ 10,00');
    await screenshot_at(driver, 'same-cart-paid-unprinted', 1024, 768);
    await click_button(driver, 'Imprimir');
    await wait_for_sale_finished(driver, 30000);
    await printed_once(run, driver, order, since);
    await click_button(driver, 'Nova venda');
    await wait_for_text(driver, 'Nenhum item foi adicionado!');
    assert.equal((await sandbox_orders(run.sandbox)).length, 1, 'no second order');
    assert.ok(journal_entries(run)[0].printedAt, 'printed');
  },
);
