// A printer that does not confirm its pages (an Elgin i9) loses its power mid-sale: the pages its
// buffer held are gone with it, so none of them counts as printed. The sale says its voucher did
// not print, the operator is asked with the page chooser from the first page not known out
// (page 1), never offered "Imprimir as N páginas que faltam"; once the power is back the operator
// looks at the paper, starts at the first page missing and every voucher comes out once.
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
const VOUCHERS = 8;

scenario(
  'power lost mid-sale on a printer that does not confirm: the operator picks the page',
  async (run) => {
    seed_printer(run.settings_path, run.printer.host, { model: 'elgin-i9' });
    const driver = await run.launch();
    await log_in(driver, accounts.bar);
    await choose_event(driver, 'Bar do Festival');
    await open_sale_screen(driver, 'products');
    for (let unit = 0; unit < VOUCHERS; unit += 1) await click_named(driver, WATER);
    await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 40,00');

    // It reads well ahead of its paper, a slow page at a time, and answers no process ID.
    await run.printer.control('confirms off');
    await run.printer.control('input-buffer 32768');
    await run.printer.control('page-ms 300');
    const since = run.printer.pages().length;
    await click_button(driver, 'Pagamento');
    await wait_for_text(driver, 'Resumo da Venda');
    await click_button(driver, 'Dinheiro');
    await wait_for_text(driver, 'Pagamento em dinheiro');
    await click_button(driver, 'Confirmar');
    await wait_for_printed_pages(run.printer, since, 2, 60000);
    await run.printer.control('power-loss');
    await run.printer.control('page-ms 0');
    await wait_for_sale_finished(driver);

    await wait_for_text(driver, 'A impressão falhou!', { timeout_ms: 60000 });
    await wait_for_text(driver, 'Venda registrada, mas o voucher não foi impresso!');
    await wait_for_text(driver, `de ${VOUCHERS} páginas, mas não confirmou quantas imprimiu`);
    await wait_for_text(driver, `Imprimir da página 1 à ${VOUCHERS}`, { selector: 'button' });
    assert.equal(
      await driver.executeScript(
        `return [...document.querySelectorAll('button')].some((b) => /páginas? que falta/.test(b.innerText));`,
      ),
      false,
      'no page is skipped without the operator',
    );
    await screenshot_at(driver, 'power-loss-resume', 1024, 768);
    await screenshot_at(driver, 'power-loss-resume', 1920, 1080);

    // Power back: the operator counts what came out and starts at the first page missing.
    const out = printed_pages(run.printer, since).length;
    assert.ok(out >= 2 && out < VOUCHERS, `${out} voucher(s) came out before the power went`);
    const first = await driver.executeScript(
      `return [...document.querySelectorAll('label')].find((l) => l.innerText.includes('Primeira página a imprimir'))?.htmlFor;`,
    );
    const field = await driver.findElement({ id: first });
    assert.equal(await field.getAttribute('value'), '1', 'the first page not known out');
    await field.sendKeys('\uE003', String(out + 1));
    const resume_text =
      out + 1 === VOUCHERS
        ? `Imprimir a página ${VOUCHERS}`
        : `Imprimir da página ${out + 1} à ${VOUCHERS}`;
    await click_button(driver, resume_text);
    const pages = await wait_for_printed_pages(run.printer, since, VOUCHERS, 60000);
    await wait_for_text(driver, 'Nova venda', { selector: 'button' });
    await wait_for_text(driver, 'Venda finalizada com sucesso!');

    const orders = await sandbox_orders(run.sandbox);
    assert.equal(orders.length, 1, 'one order at the service');
    const order = orders[0].order ?? orders[0];
    const codes = [];
    for (const page of pages) codes.push(...(await decode_qr_codes(page.png)));
    assert.deepEqual(
      codes,
      order.voucherList.map((voucher) => voucher.codigo),
      'every voucher once, in order',
    );
    await run.printer.control('input-buffer 0');
    await run.printer.control('confirms on');
  },
);
