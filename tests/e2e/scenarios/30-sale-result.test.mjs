// After the payment: the sale result view's print, a reprint behind the administrative PIN, a
// registration retried after a failure, and an instant transfer paid or cancelled while waiting.
import assert from 'node:assert/strict';

import { Key } from 'selenium-webdriver';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes } from '../harness/printer.mjs';
import {
  record_print_jobs,
  recorded_print_jobs,
  sandbox_admin,
  type_pin,
} from '../harness/saleResult.mjs';
import {
  open_sale_screen,
  sandbox_orders,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_named, click_text, text_shown, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

/**
 * The "bar" login (reprints behind PIN 1234) with two waters in the cart of its one event, and
 * how many pages the printer of the file had printed before.
 */
async function two_waters_in_the_cart(run) {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  await click_named(driver, 'Água mineral 500 ml');
  await click_named(driver, 'Água mineral 500 ml');
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 10,00');
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  return { driver, since: run.printer.pages().length };
}

async function pay_in_cash(driver) {
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
}

const last_order = async (run) => {
  const orders = await sandbox_orders(run.sandbox);
  const entry = orders[orders.length - 1];
  return entry.order ?? entry;
};

scenario('a reprint behind the PIN: a wrong PIN refused, the right one reprints', async (run) => {
  const { driver, since } = await two_waters_in_the_cart(run);
  await record_print_jobs(driver);
  await pay_in_cash(driver);

  await wait_for_sale_finished(driver);
  const order = await last_order(run);
  const first = await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
  for (const [index, voucher] of order.voucherList.entries()) {
    assert.deepEqual(await decode_qr_codes(first[index].png), [voucher.codigo]);
  }
  await wait_for_text(driver, 'Reimprimir voucher', { selector: 'button' });
  await screenshot_at(driver, 'sale-result', 1024, 768);

  await click_button(driver, 'Reimprimir voucher');
  await wait_for_text(driver, 'Autorização reimpressão');
  await type_pin(driver, '4321');
  await wait_for_text(driver, 'O PIN informado é inválido!');
  await screenshot_at(driver, 'reprint-pin-refused', 1024, 768);
  assert.equal(run.printer.pages().length, since + 2, 'a refused PIN prints nothing');

  await type_pin(driver, '1234');
  const again = await run.printer.wait_for_pages(2, { since: since + 2, timeout_ms: 30000 });
  for (const [index, voucher] of order.voucherList.entries()) {
    assert.deepEqual(await decode_qr_codes(again[index].png), [voucher.codigo]);
  }
  const jobs = await recorded_print_jobs(driver);
  assert.equal(jobs.length, 2);
  assert.deepEqual(
    jobs.map((job) => job.payload.voucherList.map((voucher) => voucher.reimpressao ?? null)),
    [
      [null, null],
      ['sim', 'sim'],
    ],
  );
  let reprints = [];
  await driver.wait(
    async () => (reprints = await sandbox_admin(run.sandbox).reprints()).length > 0,
    15000,
    'reprint not registered',
  );
  assert.deepEqual(
    reprints.map(({ pedido, motivo, ingresso }) => ({ pedido, motivo, ingresso })),
    [{ pedido: order.id, motivo: null, ingresso: null }],
  );

  await click_button(driver, 'Nova venda');
  await wait_for_text(driver, 'Nenhum item foi adicionado!');
});

scenario(
  'a registration refused by the service goes through on "Tentar novamente"',
  async (run) => {
    const { driver, since } = await two_waters_in_the_cart(run);
    await sandbox_admin(run.sandbox).add_fault({
      path: '/pedidos',
      method: 'POST',
      count: 1,
      kind: 'status',
      status: 500,
      body: { message: 'Serviço indisponível no momento', errors: [] },
    });
    await pay_in_cash(driver);

    await wait_for_text(driver, 'Serviço indisponível no momento');
    await screenshot_at(driver, 'registration-failed', 1024, 768);
    assert.equal((await sandbox_orders(run.sandbox)).length, 0);
    await click_button(driver, 'Tentar novamente');

    await wait_for_sale_finished(driver);
    assert.equal((await sandbox_orders(run.sandbox)).length, 1);
    await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
    await wait_for_text(driver, 'Reimprimir voucher', { selector: 'button' });
  },
);

scenario('an instant transfer: its QR code, paid at the service, then printed', async (run) => {
  const { driver, since } = await two_waters_in_the_cart(run);
  await click_button(driver, 'PIX');

  await wait_for_text(driver, 'Aguardando o pagamento...');
  const pending = await last_order(run);
  assert.equal(pending.status.codigo, 'aguardando');
  const shot = await screenshot_at(driver, 'pix-waiting', 1024, 768);
  assert.deepEqual(await decode_qr_codes(shot), [pending.pagamento.qrcode]);
  assert.equal(run.printer.pages().length, since, 'nothing prints before the payment');
  // Not paid yet: the view says when it checks next, and not a word of success.
  await wait_for_text(driver, 'Próxima verificação em');
  assert.ok(!(await text_shown(driver, 'Venda finalizada')));

  // "Verificar agora" has the focus: Enter checks at once, and the view says so while it does.
  await sandbox_admin(run.sandbox).pay_order(pending.id);
  await sandbox_admin(run.sandbox).add_fault({
    path: '/pedidos/*',
    method: 'GET',
    count: 1,
    kind: 'delay',
    delayMs: 3000,
  });
  await driver.actions().sendKeys(Key.ENTER).perform();
  await wait_for_text(driver, 'Verificando...');
  await wait_for_sale_finished(driver, 40000);
  const paid = await last_order(run);
  const pages = await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
  for (const [index, voucher] of paid.voucherList.entries()) {
    assert.deepEqual(await decode_qr_codes(pages[index].png), [voucher.codigo]);
  }
});

scenario('a pix request too long for a QR code is told, and its copy is still offered', async (run) => {
  const { driver } = await two_waters_in_the_cart(run);
  // The service answers the order with a 20 KB payment request, far past what a QR code holds.
  await sandbox_admin(run.sandbox).add_fault({
    path: '/pedidos',
    method: 'POST',
    count: 1,
    kind: 'status',
    status: 200,
    body: {
      id: 990001,
      status: { codigo: 'aguardando' },
      valor_total: 10,
      pagamento: { tipo: 'pix', titulo: 'PIX', qrcode: `${'0'.repeat(20000)}X` },
    },
  });
  await click_button(driver, 'PIX');
  await wait_for_text(driver, 'O código PIX é grande demais para ser exibido.');
  await screenshot_at(driver, 'pix-too-long', 1920, 1080);
  await screenshot_at(driver, 'pix-too-long', 1024, 768);
  assert.ok(await text_shown(driver, 'Compartilhar PIX'), 'the copy button stays');
  assert.ok(!(await text_shown(driver, 'Erro ao exibir a tela!')));
});

scenario('an instant transfer cancelled while waiting shows the cancelled order', async (run) => {
  const { driver, since } = await two_waters_in_the_cart(run);
  await click_button(driver, 'PIX');
  await wait_for_text(driver, 'Aguardando o pagamento...');

  await click_button(driver, 'Cancelar venda');
  await wait_for_text(driver, 'Tem certeza que deseja cancelar o pedido?');
  await click_button(driver, 'Confirmar');
  await wait_for_text(driver, 'O pedido foi cancelado com sucesso!');
  await screenshot_at(driver, 'pix-cancelled', 1024, 768);
  assert.equal((await last_order(run)).status.codigo, 'cancelado');
  assert.equal(await text_shown(driver, 'Venda finalizada com sucesso!'), false);
  assert.equal(run.printer.pages().length, since);
});

scenario("a transfer left waiting: the day's sale detail reads its actions whole", async (run) => {
  const { driver } = await two_waters_in_the_cart(run);
  await click_button(driver, 'PIX');
  await wait_for_text(driver, 'Aguardando o pagamento...');
  // The operator leaves the waiting transfer for the day's sales.
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await click_text(driver, 'Início');
  await click_button(driver, 'Vendas do dia');
  await wait_for_text(driver, 'PIX', { selector: 'td' });
  await driver.executeScript("document.querySelector('tbody tr[tabindex]')?.click();");
  await wait_for_text(driver, 'Verificar pagamento', { selector: 'button' });
  for (const [width, height] of [
    [1024, 768],
    [1920, 1080],
  ]) {
    await screenshot_at(driver, 'day-sale-pending', width, height);
    // No label of the dialog's buttons is cut: each fits the button it stands in.
    const cut = await driver.executeScript(
      `return [...document.querySelectorAll('[role="dialog"] button .mantine-Button-label')]
        .filter((label) => label.scrollWidth > label.clientWidth + 1)
        .map((label) => label.textContent);`,
    );
    assert.deepEqual(cut, [], `cut at ${width} x ${height}`);
  }
});
