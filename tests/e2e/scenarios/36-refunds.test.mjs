// Money back at the counter: a cash sale of three tickets, one refunded behind the PIN (the
// drawer opens, the receipt prints with its code, the register's cash goes down, the sandbox
// refuses the code, the sale reads "Estornada em parte"), a scan of another ticket's code opens
// the sale; then a close whose count differs asks its justification and prints the report.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

import { By, Key } from 'selenium-webdriver';

import { type_amount } from '../harness/cashier.mjs';
import { choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes, drawer_pulses } from '../harness/printer.mjs';
import { type_pin } from '../harness/saleResult.mjs';
import {
  DRAWER_PRINTER,
  open_sale_screen,
  press_in,
  screenshot_at,
  seed_printer,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_text, fill, wait_for_route, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });
const run_tool = promisify(execFile);

// Cash register control, refunds behind PIN 4321, a 10 % fee (tools/sandbox-service/README.md).
const caixa = { username: 'caixa', password: 'caixa123', pin: '4321' };
// Every cash operation, closing included.
const gerente = { username: 'gerente', password: 'gerente123' };

/** The first real page printed after the first `since` (a drawer pulse leaves an empty one). */
async function next_page(printer, since) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const page = printer
      .pages()
      .slice(since)
      .find((p) => p.height > 100);
    if (page) return page;
    if (Date.now() > deadline) throw new Error(`no page printed after the first ${since}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** The first `count` real pages, once printed. */
async function real_pages(printer, count) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const pages = printer.pages().filter((p) => p.height > 100);
    if (pages.length >= count) return pages.slice(0, count);
    if (Date.now() > deadline)
      throw new Error(`${pages.length} page(s) printed, ${count} expected`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** What a page says, read back with tesseract as a person would read the paper. */
async function page_words(png) {
  const { stdout } = await run_tool('tesseract', [png, '-', '-l', 'por', '--psm', '4']);
  return stdout;
}

// Printed at the printer's 512 dots, a code's 2 may read as Z, 5 as S...: both sides are folded.
const folded = (text) =>
  text
    .toUpperCase()
    .replace(/[Z2]/g, '2')
    .replace(/[S5]/g, '5')
    .replace(/[O0]/g, '0')
    .replace(/[I1L]/g, '1')
    .replace(/[B8]/g, '8');

function assert_says(words, texts, what) {
  for (const text of texts)
    assert.ok(folded(words).includes(folded(text)), `the ${what} says "${text}":\n${words}`);
}

/** The fewest letters to add, drop or change to turn `a` into `b`. */
function edit_distance(a, b) {
  let row = [...Array(b.length + 1).keys()];
  for (let i = 1; i <= a.length; i++) {
    const next = [i];
    for (let j = 1; j <= b.length; j++)
      next[j] = Math.min(row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    row = next;
  }
  return row[b.length];
}

// A random code has no words to lean on: a read of it may miss, add or change a letter or two
// (6 as G, J as IJ). Within two edits of its twelve characters still names it, as no other code
// comes that close.
function assert_code_says(words, code, what) {
  const wanted = folded(code);
  const near = folded(words)
    .split(/[^0-9A-Z]+/)
    .some((token) => edit_distance(token, wanted) <= 2);
  assert.ok(near, `the ${what} carries the code "${code}":\n${words}`);
}

/** The sandbox's API as `account`: a GET answered as JSON. */
async function sandbox_get(origin, account, path) {
  const api = `${origin}/v2/pdv`;
  const login = await fetch(`${api}/oauth/token`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ usuario: account.username, senha: account.password }),
  });
  const { access_token } = await login.json();
  const answer = await fetch(`${api}${path}`, {
    headers: { Authorization: `Bearer ${access_token}` },
  });
  return { status: answer.status, body: await answer.json() };
}

async function open_register(driver, amount) {
  await wait_for_text(driver, 'Informe o valor para abertura do Caixa.');
  await type_amount(driver, amount);
  await click_button(driver, 'Abrir caixa');
  await wait_for_text(driver, 'Caixa aberto com sucesso! :)');
  await click_button(driver, 'Fechar');
}

async function sell_tickets_in_cash(driver, count, paid) {
  await choose_event(driver, 'Festival de Verão');
  await click_text(driver, 'Ingressos');
  await open_sale_screen(driver, 'tickets');
  await click_text(driver, 'Pista');
  await press_in(driver, 'Meia-entrada', 'Aumentar', count);
  // The stepper tells the cart its last value a moment after the last press.
  await wait_for_text(driver, `${count}x Meia-entrada`);
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await fill(driver, 'Valor pago:', paid);
  await click_button(driver, 'Confirmar', { selector: '[role="dialog"] button' });
  await wait_for_sale_finished(driver);
}

async function no_dialog(driver) {
  await driver.wait(
    async () => (await driver.findElements(By.css('[role="dialog"]'))).length === 0,
    20000,
    'a dialog stays open',
  );
}

scenario('refund one of three tickets behind the PIN; a scan finds the sale', async (run) => {
  seed_printer(run.settings_path, run.printer.host, DRAWER_PRINTER);
  const driver = await run.launch();
  await log_in(driver, caixa);
  await open_register(driver, '100');

  // Three at 60 plus the 10 % fee: R$ 198,00.
  await sell_tickets_in_cash(driver, 3, '198');
  const tickets = await real_pages(run.printer, 3);
  const codes = (await Promise.all(tickets.map((page) => decode_qr_codes(page.png)))).flat();
  assert.equal(codes.length, 3, 'each ticket carries its code');
  const pulses_after_sale = drawer_pulses(run.printer).length;
  await click_button(driver, 'Nova venda');
  await no_dialog(driver);

  await click_text(driver, 'Início');
  await wait_for_route(driver, '/');
  await click_button(driver, 'Vendas do dia');
  await wait_for_text(driver, 'Totais por forma de pagamento');
  await driver.executeScript("document.querySelector('tbody tr[tabindex]')?.click();");
  await wait_for_text(driver, 'Resumo do pedido');
  await click_button(driver, 'Estornar venda');
  await wait_for_text(driver, 'Autorizar estorno de venda');
  await type_pin(driver, caixa.pin);
  await wait_for_text(driver, 'Escolha o que será estornado');

  // Keep only the first ticket, for the customer who gave up.
  const boxes = await driver.findElements(By.css('[role="dialog"] input[type="checkbox"]'));
  assert.equal(boxes.length, 3);
  await boxes[1].click();
  await boxes[2].click();
  await click_text(driver, 'Desistência do cliente');
  await screenshot_at(driver, 'refund-choose', 1024, 768);
  await screenshot_at(driver, 'refund-choose', 1920, 1080);
  await click_button(driver, 'Continuar');
  await wait_for_text(driver, 'Estornar R$ 66,00 de 1 item?');
  await screenshot_at(driver, 'refund-confirm', 1024, 768);
  const before_refund = run.printer.pages().length;
  await click_button(driver, 'Confirmar estorno');
  await wait_for_text(driver, 'Devolva R$ 66,00 ao cliente.', { timeout_ms: 30000 });
  await screenshot_at(driver, 'refund-done', 1024, 768);
  await screenshot_at(driver, 'refund-done', 1920, 1080);

  const receipt = await next_page(run.printer, before_refund);
  const words = await page_words(receipt.png);
  assert_says(words, ['COMPROVANTE DE ESTORNO', 'R$66.00', 'Dinheiro'], 'receipt');
  assert_code_says(words, codes[0], 'receipt');
  assert.equal(drawer_pulses(run.printer).length, pulses_after_sale + 1, 'the drawer opened');

  const balance = await sandbox_get(run.sandbox.origin, caixa, '/caixas/saldo');
  assert.equal(balance.body.valor, 100 + 198 - 66, 'the register paid the refund out');
  const refunded = await sandbox_get(run.sandbox.origin, caixa, `/codigos/${codes[0]}`);
  assert.equal(refunded.body.situacao, 'estornado');
  const kept = await sandbox_get(run.sandbox.origin, caixa, `/codigos/${codes[1]}`);
  assert.equal(kept.body.situacao, 'valido');

  await click_button(driver, 'Fechar', { selector: '[role="dialog"] button' });
  await wait_for_text(driver, 'Situação: Estornada em parte');
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await no_dialog(driver);
  await wait_for_text(driver, 'Estornada em parte');
  await screenshot_at(driver, 'refund-day-sales', 1024, 768);
  await screenshot_at(driver, 'refund-day-sales', 1920, 1080);

  // A scanner types the second ticket's code and Enter on the sale home.
  await click_text(driver, 'Início');
  await wait_for_route(driver, '/');
  await wait_for_text(driver, 'Vendas do dia', { selector: 'button' });
  await driver.actions().sendKeys(`${codes[1]}${Key.ENTER}`).perform();
  await wait_for_route(driver, '/sales/day');
  await wait_for_text(driver, 'Resumo do pedido');
  await wait_for_text(driver, 'Situação: Estornada em parte');
});

scenario('a close whose count differs asks why and prints the report', async (run) => {
  seed_printer(run.settings_path, run.printer.host, DRAWER_PRINTER);
  const driver = await run.launch();
  await log_in(driver, gerente);
  await open_register(driver, '100');
  await sell_tickets_in_cash(driver, 1, '60');
  await next_page(run.printer, 0);
  await click_button(driver, 'Nova venda');
  await no_dialog(driver);

  await click_text(driver, 'Início');
  await wait_for_route(driver, '/');
  await click_text(driver, 'Caixa');
  await wait_for_route(driver, '/cashier');
  const before_close = run.printer.pages().length;
  await click_text(driver, 'Fechar Caixa');
  await wait_for_text(driver, 'Conte o dinheiro da gaveta');
  await type_amount(driver, '150');
  await click_button(driver, 'Continuar', { selector: '[role="dialog"] button' });
  await wait_for_text(driver, 'Esperado em caixa');
  await wait_for_text(driver, 'R$ -10,00');
  await screenshot_at(driver, 'counted-close', 1024, 768);
  await screenshot_at(driver, 'counted-close', 1920, 1080);
  const close_enabled = () =>
    driver.executeScript(`
      const button = [...document.querySelectorAll('[role="dialog"] button')].find(
        (b) => b.textContent.trim() === 'Fechar caixa');
      return button ? !button.disabled : null;`);
  assert.equal(await close_enabled(), false, 'no close without the reason for the difference');
  await fill(driver, 'Justificativa da diferença', 'Troco dado a mais');
  await click_button(driver, 'Fechar caixa', { selector: '[role="dialog"] button' });
  await wait_for_text(driver, 'Caixa fechado com sucesso! :)', { timeout_ms: 30000 });

  const report = await next_page(run.printer, before_close);
  const words = await page_words(report.png);
  assert_says(
    words,
    ['FECHAMENTO DE CAIXA', 'R$160.00', 'R$150.00', 'R$10.00', 'Troco dado'],
    'report',
  );
});
