// Paper that runs out mid-sale: the printer (a model that confirms each page it prints) stops
// taking bytes after 5 of 20 vouchers, the print is given up and names the pages confirmed; with
// new paper in, "Imprimir as 15 páginas que faltam" prints the rest, and every voucher comes out
// once.
import assert from 'node:assert/strict';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes, printed_pages, wait_for_printed_pages } from '../harness/printer.mjs';
import {
  open_sale_screen,
  sandbox_orders,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_named, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

const WATER = 'Água mineral 500 ml';

scenario('paper out after 5 of 20: the resume prints the 15 missing vouchers once', async (run) => {
  // The suite's printer is an Epson TM-T20X, which confirms each page it prints.
  seed_printer(run.settings_path, run.printer.host);
  // The printer gives up on a job it stopped taking after 3 s instead of 10.
  const driver = await run.launch({ env: { PDV_PRINTER_STALL_MS: '3000' } });
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await open_sale_screen(driver, 'products');
  for (let unit = 0; unit < 20; unit += 1) await click_named(driver, WATER);
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 100,00');

  // A thermal printer with paper for 5 vouchers: it stops reading when the paper ends.
  await run.printer.control('paper-end hold');
  await run.printer.control('paper-out-after 5');
  const since = run.printer.pages().length;
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
  await wait_for_sale_finished(driver);

  await wait_for_text(driver, 'A impressão falhou!', { timeout_ms: 60000 });
  await wait_for_text(driver, 'A impressora imprimiu 5 de 20 páginas.');
  await wait_for_text(driver, 'Imprimir as 15 páginas que faltam', { selector: 'button' });
  await screenshot_at(driver, 'paper-out-resume', 1024, 768);
  await screenshot_at(driver, 'paper-out-resume', 1920, 1080);
  assert.equal(printed_pages(run.printer, since).length, 5, 'the paper held 5 vouchers');

  // New paper in: what the printer kept comes out, then the resume sends the rest.
  await run.printer.control('state ready');
  await click_button(driver, 'Imprimir as 15 páginas que faltam');
  const pages = await wait_for_printed_pages(run.printer, since, 20, 90000);
  await wait_for_text(driver, 'Nova venda', { selector: 'button' });

  const orders = await sandbox_orders(run.sandbox);
  assert.equal(orders.length, 1, 'one order at the service');
  const order = orders[0].order ?? orders[0];
  assert.equal(order.voucherList.length, 20);
  const codes = [];
  for (const page of pages) codes.push(...(await decode_qr_codes(page.png)));
  assert.deepEqual(
    codes,
    order.voucherList.map((voucher) => voucher.codigo),
    'every voucher once, in order',
  );
  await driver.sleep(1500);
  assert.equal(printed_pages(run.printer, since).length, 20, 'nothing printed twice');
  await run.printer.control('paper-end drop');
});
