// Money to the cent and a checkout that never loses or doubles a paid sale: a cash sale of
// 3 x R$ 2,20 paid with exactly "6,60"; a registration whose answer comes late, never, or late
// with "Cancelar venda" pressed, each ending in one order printed once; and the three answers
// that arrive while the operator moves on (registration, cancellation, refresh).
import assert from 'node:assert/strict';
import { Key } from 'selenium-webdriver';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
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
import { click_button, click_named, field, text_shown, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

const UNKNOWN_OUTCOME = 'o pedido pode já ter sido registrado';

async function order_requests(run) {
  const answer = await fetch(`${run.sandbox.origin}/__admin/order-requests`);
  return answer.json();
}

/** The "bar" login on its one event, at the product screen. */
async function at_the_bar(run) {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  return driver;
}

/** Puts `count` units of a product in the cart and opens the checkout. */
async function check_out(driver, product, count, total) {
  for (let unit = 0; unit < count; unit += 1) await click_named(driver, product);
  await wait_for_labelled_text(driver, 'Total do pedido', total);
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
}

async function pay_in_cash(driver, typed = null) {
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  if (typed !== null) {
    const input = await field(driver, 'Valor pago:');
    await input.click();
    await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await input.sendKeys(typed);
  }
  await click_button(driver, 'Confirmar');
}

/** The order is the only new one at the sandbox, and its vouchers printed once. */
async function printed_once(run, driver, { orders_before, since, units }) {
  await wait_for_sale_finished(driver, 40000);
  const orders = await sandbox_orders(run.sandbox);
  assert.equal(orders.length, orders_before + 1, 'exactly one order');
  const order = orders[orders.length - 1].order ?? orders[orders.length - 1];
  const pages = await run.printer.wait_for_pages(units, { since, timeout_ms: 30000 });
  for (const [index, voucher] of order.voucherList.entries()) {
    assert.deepEqual(await decode_qr_codes(pages[index].png), [voucher.codigo]);
  }
  // Nothing more comes: the pages were printed once.
  await driver.sleep(1500);
  assert.equal(run.printer.pages().length, since + units, 'printed once');
  await click_button(driver, 'Nova venda');
  await wait_for_text(driver, 'Nenhum item foi adicionado!');
  return order;
}

/**
 * Watches in the page, every 50 ms, whether the checkout's buttons showing these texts are all
 * there and disabled at once (the page changes faster than the driver can ask).
 */
async function watch_both_disabled(driver, texts) {
  await driver.executeScript(
    `const texts = arguments[0];
     window.__e2eBothDisabled = false;
     clearInterval(window.__e2eWatch);
     window.__e2eWatch = setInterval(() => {
       const buttons = [...document.querySelectorAll('[role="dialog"] button')];
       const found = texts.map((text) => buttons.find((b) => b.textContent.includes(text)));
       if (found.every((b) => b && b.disabled)) window.__e2eBothDisabled = true;
     }, 50);`,
    texts,
  );
}

async function seen_both_disabled(driver) {
  return driver.executeScript('clearInterval(window.__e2eWatch); return window.__e2eBothDisabled;');
}

/**
 * Sells one water per case with the registration's answer held past the time-out ("late") or
 * cut ("drop_after"); `give_up_first` presses "Cancelar venda" and steps back at its warning.
 * Each sale ends in one new order, printed once, found again under the same key.
 */
async function one_order_each(run, driver, cases) {
  const admin = sandbox_admin(run.sandbox);
  for (const { kind, give_up_first } of cases) {
    const orders_before = (await sandbox_orders(run.sandbox)).length;
    const since = run.printer.pages().length;
    await admin.add_fault({ path: '/pedidos', method: 'POST', kind, delayMs: 7000 });
    await check_out(driver, 'Água mineral 500 ml', 1, 'R$ 5,00');
    await pay_in_cash(driver);

    await wait_for_text(driver, 'Não foi possível registrar a venda!', { timeout_ms: 30000 });
    await wait_for_text(driver, UNKNOWN_OUTCOME);
    assert.equal((await sandbox_orders(run.sandbox)).length, orders_before + 1, 'created');
    if (give_up_first) {
      await click_button(driver, 'Cancelar venda');
      await wait_for_text(driver, 'Deseja mesmo cancelar a venda?');
      await screenshot_at(driver, 'registration-give-up-warning', 1024, 768);
      await click_button(driver, 'Voltar');
      await wait_for_text(driver, 'Tentar novamente');
    } else if (kind === 'late') {
      await screenshot_at(driver, 'registration-outcome-unknown', 1024, 768);
    }
    await click_button(driver, 'Tentar novamente');
    await printed_once(run, driver, { orders_before, since, units: 1 });

    const requests = (await order_requests(run)).slice(-2);
    assert.deepEqual(
      requests.map((entry) => entry.answer),
      [kind, 201],
    );
    assert.ok(requests[0].idempotencyKey, 'sent with a key');
    assert.equal(requests[1].idempotencyKey, requests[0].idempotencyKey, 'the same key');
    assert.equal(requests[1].orderId, requests[0].orderId, 'the same order');
  }
}

scenario('3 x R$ 2,20 paid with "6,60"; an answer late: one order, printed once', async (run) => {
  const driver = await at_the_bar(run);
  const first = run.printer.pages().length;
  await check_out(driver, 'Bala de goma', 3, 'R$ 6,60');
  await pay_in_cash(driver, '6,60');
  assert.equal(await text_shown(driver, 'não pode ser menor'), false);
  const sold = await printed_once(run, driver, { orders_before: 0, since: first, units: 3 });
  assert.equal(sold.valor_total, 6.6);
  assert.equal((await order_requests(run))[0].body.pagamento.amount, 6.6);

  await one_order_each(run, driver, [{ kind: 'late', give_up_first: false }]);
});

scenario(
  'an answer dropped, then late with "Cancelar venda": one order each, printed once',
  async (run) => {
    const driver = await at_the_bar(run);
    await one_order_each(run, driver, [
      { kind: 'drop_after', give_up_first: false },
      { kind: 'late', give_up_first: true },
    ]);
  },
);

scenario('answers that come while the operator moves on', async (run) => {
  const driver = await at_the_bar(run);
  const admin = sandbox_admin(run.sandbox);

  // Escape while "Registrando pedido..." shows: the dialog stays, the sale ends printed.
  let since = run.printer.pages().length;
  await admin.add_fault({ path: '/pedidos', method: 'POST', kind: 'delay', delayMs: 4000 });
  await check_out(driver, 'Água mineral 500 ml', 2, 'R$ 10,00');
  await pay_in_cash(driver);
  await wait_for_text(driver, 'Registrando pedido...');
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await driver.sleep(300);
  assert.ok(await text_shown(driver, 'Registrando pedido...'), 'still registering');
  await printed_once(run, driver, { orders_before: 0, since, units: 2 });

  // "Cancelar venda" on a pending transfer: "Finalizar" waits for the cancellation's answer.
  await admin.add_fault({ path: '/pedidos/*', method: 'PATCH', kind: 'delay', delayMs: 4000 });
  await check_out(driver, 'Água mineral 500 ml', 1, 'R$ 5,00');
  await click_button(driver, 'PIX');
  await wait_for_text(driver, 'Aguardando o pagamento...');
  await click_button(driver, 'Cancelar venda');
  await wait_for_text(driver, 'Tem certeza que deseja cancelar o pedido?');
  await watch_both_disabled(driver, ['Finalizar', 'Cancelar venda']);
  await click_button(driver, 'Confirmar');
  await wait_for_text(driver, 'O pedido foi cancelado com sucesso!', { timeout_ms: 15000 });
  assert.equal(await seen_both_disabled(driver), true, 'both buttons waited for the answer');
  await click_button(driver, 'Ok, entendi!');
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 5,00');

  // A refresh in flight finds the transfer paid: the sale result shows and prints.
  since = run.printer.pages().length;
  const orders_before = (await sandbox_orders(run.sandbox)).length;
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'PIX');
  await wait_for_text(driver, 'Aguardando o pagamento...');
  const orders = await sandbox_orders(run.sandbox);
  const pending = orders[orders.length - 1].order ?? orders[orders.length - 1];
  await admin.add_fault({
    path: `/pedidos/${pending.id}`,
    method: 'GET',
    kind: 'delay',
    delayMs: 4000,
  });
  // The waiting view asks every 10 s; the delayed request shows in the log at once.
  await driver.wait(
    async () =>
      (await (await fetch(`${run.sandbox.origin}/__admin/requests`)).json()).some(
        (entry) => entry.method === 'GET' && String(entry.path).endsWith(`/pedidos/${pending.id}`),
      ),
    20000,
    'no refresh asked',
  );
  await admin.pay_order(pending.id);
  await watch_both_disabled(driver, ['Finalizar', 'Cancelar venda']);
  await wait_for_sale_finished(driver, 20000);
  assert.equal(await seen_both_disabled(driver), true, 'both buttons waited for the refresh');
  await printed_once(run, driver, { orders_before, since, units: 1 });
});
