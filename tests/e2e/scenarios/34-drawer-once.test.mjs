// The cash drawer opens with the first print of a cash sale only. A print cut before its first
// page came out (the way to the printer settings and back leaves it waiting), then "Imprimir a
// página 1" pressed three times, each reaching the printer and cut again: the drawer had one
// pulse, and the next attempt, with paper, prints the voucher.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { support_log_dir } from '../harness/app.mjs';
import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { drawer_pulses } from '../harness/printer.mjs';
import {
  DRAWER_PRINTER,
  open_sale_screen,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_named, cut_off, wait_for_route, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

const WATER = 'Água mineral 500 ml';
const RESUME = 'Imprimir a página 1';

/** The support log's print lines: one per print that ended. */
function print_lines(data_home) {
  const dir = support_log_dir(data_home);
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((name) => name.startsWith('pdv.log'))
    .flatMap((name) => readFileSync(join(dir, name), 'utf8').split('\n'))
    .filter((line) => /print: printVoucher/.test(line));
}

async function wait_for_print_lines(data_home, count, timeout_ms = 30000) {
  const deadline = Date.now() + timeout_ms;
  while (print_lines(data_home).length < count) {
    if (Date.now() > deadline)
      throw new Error(`${print_lines(data_home).length} print(s) ended, ${count} expected`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

/** The paper runs out at the next page: it is lost, and the printer then says paper out. */
async function paper_for_no_page(printer) {
  await printer.control('state ready');
  await printer.control('paper-end drop');
  await printer.control('paper-out-after 0');
}

scenario('a cash sale cut before its first page: three retries, one drawer pulse', async (run) => {
  seed_printer(run.settings_path, run.printer.host, DRAWER_PRINTER);
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await open_sale_screen(driver, 'products');
  await click_named(driver, WATER);
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 5,00');

  await paper_for_no_page(run.printer);
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
  await wait_for_sale_finished(driver);
  await wait_for_text(driver, 'A impressão falhou!', { timeout_ms: 30000 });
  await wait_for_text(driver, RESUME, { selector: 'button' });
  await wait_for_print_lines(run.data_home, 1);
  assert.equal(drawer_pulses(run.printer).length, 1, 'the first print opened the drawer');
  await screenshot_at(driver, 'drawer-once-failed', 1024, 768);
  // The page chooser's notice and "Nova venda" fit the window: nothing to scroll to.
  assert.deepEqual(await cut_off(driver, '[role="dialog"] button'), [], 'cut at 1024 x 768');
  await screenshot_at(driver, 'drawer-once-failed', 1920, 1080);

  // The printer settings and back: the same sale, its print still waiting, nothing sent.
  await click_button(driver, 'Configurar impressora');
  await wait_for_route(driver, '/settings/printer');
  await wait_for_text(driver, 'Voltar à venda', { selector: 'button' });
  await screenshot_at(driver, 'printer-settings-from-sale', 1024, 768);
  await screenshot_at(driver, 'printer-settings-from-sale', 1920, 1080);
  await click_button(driver, 'Voltar à venda');
  await wait_for_route(driver, '/sales/products');
  await wait_for_text(driver, 'Venda registrada, mas o voucher não foi impresso!');
  await wait_for_text(driver, RESUME, { selector: 'button' });
  assert.equal(print_lines(run.data_home).length, 1, 'coming back printed nothing');

  for (const attempt of [2, 3, 4]) {
    await paper_for_no_page(run.printer);
    await click_button(driver, RESUME);
    await wait_for_print_lines(run.data_home, attempt);
    await wait_for_text(driver, RESUME, { selector: 'button' });
  }
  assert.equal(run.printer.pages().length, 0, 'no page came out');
  assert.deepEqual(drawer_pulses(run.printer), ['ESC p 0 25 250'], 'one pulse in all');

  // Paper in: the voucher prints, still without another pulse.
  await run.printer.control('state ready');
  await click_button(driver, RESUME);
  await run.printer.wait_for_pages(1, { timeout_ms: 30000 });
  await wait_for_text(driver, 'Venda finalizada com sucesso!', { timeout_ms: 30000 });
  assert.equal(drawer_pulses(run.printer).length, 1);
});
