// The day's sales: a terminal killed while the pages of a paid sale wait on a stalled printer
// knows the sale after a restart and prints it once from "Vendas do dia"; a reprint there asks
// for the PIN; another login on the same terminal does not see it.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

import { accounts, choose_event, log_in, log_out } from '../harness/journeys.mjs';
import { application_pids } from '../harness/app.mjs';
import { decode_qr_codes } from '../harness/printer.mjs';
import { sandbox_admin, type_pin } from '../harness/saleResult.mjs';
import {
  open_sale_screen,
  sandbox_orders,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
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

// Loopback only; an address of its own (random, as the suite's printers), apart from the others.
const byte = (low) => low + Math.floor(Math.random() * (254 - low));
const stalled_printer_host = `127.${byte(1)}.${byte(1)}.${byte(2)}`;
const UNPRINTED = 'Há vendas pagas que não foram impressas.';

/** Points the saved printer at `host`, keeping everything else the terminal saved. */
function move_printer(settings_path, host) {
  const settings = JSON.parse(readFileSync(settings_path, 'utf8'));
  const state = settings['@STORAGE_KEY_PRINTER_STATE'];
  state.printers = state.printers.map((printer) => ({ ...printer, connectionAddress: host }));
  writeFileSync(settings_path, JSON.stringify(settings));
}

async function wait_until(condition, timeout_ms, message) {
  const deadline = Date.now() + timeout_ms;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(message);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

scenario('a sale paid before a kill -9 is printed once after the restart', async (run) => {
  const sockets = [];
  let connected;
  const print_started = new Promise((resolve) => (connected = resolve));
  // The first connection is the printer check of "Pagamento": answered "all well" (0x12) to each
  // status request. The print's connection is accepted and never read: its pages never come out.
  const stalled = createServer({ pauseOnConnect: true }, (socket) => {
    sockets.push(socket);
    if (sockets.length > 1) {
      connected();
      return;
    }
    socket.on('data', (bytes) => {
      for (let at = 0; at + 1 < bytes.length; at += 1) {
        if (bytes[at] === 0x10 && bytes[at + 1] === 0x04) socket.write(Buffer.from([0x12]));
      }
    });
    socket.on('error', () => {});
    socket.resume();
  });
  await new Promise((resolve, reject) => {
    stalled.once('error', reject);
    stalled.listen(9100, stalled_printer_host, resolve);
  });
  try {
    seed_printer(run.settings_path, stalled_printer_host);
    let driver = await run.launch({ env: { PDV_PRINTER_STALL_MS: '120000' } });
    await log_in(driver, accounts.bar);
    await choose_event(driver, 'Bar do Festival');
    await open_sale_screen(driver, 'products');
    await click_named(driver, 'Água mineral 500 ml');
    await click_named(driver, 'Água mineral 500 ml');
    await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 10,00');
    await click_button(driver, 'Pagamento');
    await wait_for_text(driver, 'Resumo da Venda');
    await click_button(driver, 'Dinheiro');
    await wait_for_text(driver, 'Pagamento em dinheiro');
    await click_button(driver, 'Confirmar');

    // Registered at the service, its print waiting on the printer: the terminal dies.
    await print_started;
    const orders = await sandbox_orders(run.sandbox);
    assert.equal(orders.length, 1);
    const order = orders[0].order ?? orders[0];
    const pids = application_pids(run.data_home);
    assert.equal(pids.length, 1, 'the application runs');
    process.kill(pids[0], 'SIGKILL');
    await wait_until(() => application_pids(run.data_home).length === 0, 10000, 'still running');
    await run.close();

    // Back on the same data directory, with a printer that works.
    move_printer(run.settings_path, run.printer.host);
    driver = await run.launch();
    // The session survives the kill; were it dropped, the notice would follow the login.
    await wait_until(
      async () => (await current_route(driver)) === '/login' || (await text_shown(driver, UNPRINTED)),
      30000,
      'neither the login nor the notice shown',
    );
    if ((await current_route(driver)) === '/login') await log_in(driver, accounts.bar);
    await wait_for_text(driver, UNPRINTED);
    await screenshot_at(driver, 'unprinted-notice', 1024, 768);
    await click_button(driver, 'Ver vendas');
    await wait_for_route(driver, '/sales/day');
    await wait_for_text(driver, 'Não impressa');
    await screenshot_at(driver, 'day-sales-unprinted', 1920, 1080);

    await click_text(driver, String(order.numero), { selector: 'td' });
    await click_button(driver, 'Imprimir');
    const pages = await run.printer.wait_for_pages(2, { timeout_ms: 30000 });
    for (const [index, voucher] of order.voucherList.entries()) {
      assert.deepEqual(await decode_qr_codes(pages[index].png), [voucher.codigo]);
    }
    await wait_for_text(driver, 'Reimprimir voucher', { selector: 'button' });
    await screenshot_at(driver, 'day-sale-printed', 1024, 768);
    assert.equal(run.printer.pages().length, 2, 'every page printed once');

    // A reprint from the day's sales asks for the PIN and is registered at the service.
    await click_button(driver, 'Reimprimir voucher');
    await wait_for_text(driver, 'Autorização reimpressão');
    await type_pin(driver, '1234');
    await run.printer.wait_for_pages(2, { since: 2, timeout_ms: 30000 });
    await wait_until(
      async () => (await sandbox_admin(run.sandbox).reprints()).length === 1,
      15000,
      'reprint not registered',
    );
    await driver.actions().sendKeys('\uE00C').perform(); // Escape closes the detail
    await wait_for_text(driver, 'Reimpressa 1x');
    await wait_for_text(driver, 'Dinheiro (1 venda)');
    await screenshot_at(driver, 'day-sales-reprinted', 1024, 768);
    assert.equal(await text_shown(driver, UNPRINTED), false);

    // Another login on this terminal sees none of it.
    await log_out(driver);
    await log_in(driver, accounts.box_office);
    await wait_for_text(driver, 'Selecione o evento que deseja utilizar.');
    assert.equal(await text_shown(driver, UNPRINTED), false);
    await driver.executeScript("window.location.hash = '#/sales/day';");
    await wait_for_text(driver, 'Nenhuma venda hoje neste terminal.');
    assert.equal(await text_shown(driver, `${order.numero}`), false);
  } finally {
    for (const socket of sockets) socket.destroy();
    stalled.close();
  }
});
