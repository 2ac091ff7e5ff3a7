// The tenth customer as fast as the first: three two-ticket cash sales in a row by keys only, the
// same keys for each; and a printer out of paper caught at "Pagamento", fixed from the printer
// settings and the same sale printed once.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

import { By } from 'selenium-webdriver';

import { accessibility_audit } from '../harness/axe.mjs';
import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { focused_label, focused_text, Key, keyboard, wait_for_focus } from '../harness/keyboard.mjs';
import {
  open_sale_screen,
  sandbox_requests,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_text, page_text, wait_for_route, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

async function at_1024(driver) {
  await driver.manage().window().setRect({ width: 1024, height: 768 });
}

async function to_the_ticket_screen(run) {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await at_1024(driver);
  await log_in(driver, accounts.box_office);
  await choose_event(driver, 'Show Acústico');
  await wait_for_text(driver, 'Registre a venda de ingressos');
  await open_sale_screen(driver, 'tickets');
  return driver;
}

scenario('three two-ticket cash sales in a row take the same keys each', async (run) => {
  const driver = await to_the_ticket_screen(run);
  const counts = [];
  for (let sale = 1; sale <= 3; sale += 1) {
    const keys = keyboard(driver);
    // Each sale starts on the first ticket type's quantity, the first by the screen's own
    // focus, the next ones by the focus coming back after "Nova venda".
    await wait_for_focus(driver, `the quantity, sale ${sale}`, focused_label('Quantidade'));
    await keys.press('2');
    await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 104,00');
    await keys.press(Key.F2);
    await wait_for_text(driver, 'Resumo da Venda');
    await wait_for_focus(driver, '"Dinheiro"', focused_text('Dinheiro'));
    await keys.press(Key.ENTER);
    await wait_for_text(driver, 'Pagamento em dinheiro');
    await wait_for_focus(driver, 'the amount paid', "el.tagName === 'INPUT'");
    await keys.press('200');
    await wait_for_text(driver, 'R$ 96,00');
    const since = run.printer.pages().length;
    await keys.press(Key.ENTER);
    await wait_for_sale_finished(driver);
    await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
    // The print's answer has reached the view (its reprint offered): "Nova venda" may go.
    await wait_for_text(driver, 'Reimprimir ingresso', { selector: 'button' });
    await wait_for_focus(driver, '"Nova venda"', focused_text('Nova venda'));
    await keys.press(Key.ENTER);
    await wait_for_text(driver, 'Nenhum item foi adicionado!');
    counts.push(keys.count);
  }
  await wait_for_focus(driver, 'the quantity after the third sale', focused_label('Quantidade'));
  assert.equal((await sandbox_requests(run.sandbox, 'POST', '/pedidos')).length, 3);
  console.log(`keys per sale: ${counts.join(', ')}`);
  assert.deepEqual(counts, [8, 8, 8]);
});

scenario('a printer out of paper is told at "Pagamento", fixed, and the sale printed once', async (run) => {
  const driver = await to_the_ticket_screen(run);
  const keys = keyboard(driver);
  await wait_for_focus(driver, 'the quantity', focused_label('Quantidade'));
  await keys.press('2');
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 104,00');
  await run.printer.control('state paper-out');

  await keys.press(Key.F2);
  await wait_for_text(driver, 'A impressora está sem papel. Resolva antes de receber o pagamento.');
  assert.ok(!(await page_text(driver)).includes('Resumo da Venda'), 'no checkout yet');
  assert.equal((await sandbox_requests(run.sandbox, 'POST', '/pedidos')).length, 0);
  await screenshot_at(driver, 'printer-check-paper-out', 1024, 768);
  await screenshot_at(driver, 'printer-check-paper-out', 1920, 1080);
  await at_1024(driver);
  const audit = accessibility_audit();
  await audit.check(driver, 'printer-warning');

  // Enter takes the main way: the printer settings, with the way back to this sale.
  await wait_for_focus(driver, '"Configurar impressora"', focused_text('Configurar impressora'));
  await keys.press(Key.ENTER);
  await wait_for_route(driver, '/settings/printer');
  await wait_for_text(driver, 'Voltar à venda', { selector: 'button' });
  await run.printer.control('state ready');
  await screenshot_at(driver, 'printer-check-settings', 1024, 768);
  await at_1024(driver);
  await audit.check(driver, 'printer-settings-back-to-sale');
  assert.equal(audit.findings.length, 0, `WCAG 2.1 AA violations:\n${audit.details()}`);
  await click_button(driver, 'Voltar à venda');
  await wait_for_route(driver, '/sales/tickets');
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 104,00');

  const since = run.printer.pages().length;
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
  await wait_for_sale_finished(driver);
  await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
  // Printed once: no page more than the sale's two.
  await driver.sleep(1500);
  assert.equal(run.printer.pages().length - since, 2);
  assert.equal((await sandbox_requests(run.sandbox, 'POST', '/pedidos')).length, 1);
});

scenario('a seat sale at 1024 x 768: the first sector focused, the seat line whole, the quick amounts', async (run) => {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await at_1024(driver);
  await log_in(driver, accounts.box_office);
  await choose_event(driver, 'Festival de Verão');
  await click_text(driver, 'Ingressos');
  await open_sale_screen(driver, 'tickets');
  await wait_for_focus(driver, 'the first sector', focused_text('Pista'));
  await screenshot_at(driver, 'sale-sectors', 1024, 768);
  await at_1024(driver);

  await click_text(driver, 'Arquibancada numerada');
  await wait_for_text(driver, 'Cadeira A1');
  await click_button(driver, 'Selecionar');
  await wait_for_labelled_text(driver, 'Arquibancada numerada - Cadeira A1', '1x Cadeira');
  // The seat's line shows its whole name: nothing clipped or ellipsed.
  const clipped = await driver.executeScript(`
    const line = document.querySelector('[aria-label="Arquibancada numerada - Cadeira A1"]');
    const title = [...line.querySelectorAll('p')].find((p) => p.textContent.startsWith('Arquibancada'));
    return title.scrollWidth > title.clientWidth + 1 || title.scrollHeight > title.clientHeight + 1;`);
  assert.equal(clipped, false, 'the seat line is cut');
  await screenshot_at(driver, 'sale-seat-line', 1024, 768);
  await screenshot_at(driver, 'sale-seat-line', 1920, 1080);
  await at_1024(driver);

  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await wait_for_text(driver, 'Valor em reais; centavos após a vírgula (ex.: 150,50).');
  // The exact amount first, then two round notes above it.
  const offered = await driver.executeScript(`
    const group = document.querySelector('[aria-label="Valores rápidos"]');
    const amount = (text) => Number(text.replace(/[^\\d,]/g, '').replace(',', '.'));
    const charged = [...document.querySelectorAll('[role="dialog"] p')].find(
      (p) => p.previousElementSibling?.textContent === 'Valor cobrado');
    return { charged: amount(charged.textContent),
             offered: [...group.querySelectorAll('button')].map((b) => amount(b.innerText)) };`);
  assert.equal(offered.offered.length, 3);
  assert.equal(offered.offered[0], offered.charged);
  assert.ok(offered.offered[1] > offered.charged && offered.offered[2] > offered.offered[1]);
  assert.ok(offered.offered.slice(1).every((note) => note % 5 === 0), 'round notes');
  const cut_amounts = await driver.executeScript(`
    return [...document.querySelectorAll('[aria-label="Valores rápidos"] .mantine-Button-label')]
      .filter((label) => label.scrollWidth > label.clientWidth + 1).map((label) => label.innerText);`);
  assert.deepEqual(cut_amounts, [], 'quick amounts cut at 1024 x 768');
  await screenshot_at(driver, 'sale-cash-quick-amounts', 1024, 768);
  await screenshot_at(driver, 'sale-cash-quick-amounts', 1920, 1080);
  const audit = accessibility_audit();
  await audit.check(driver, 'cash-quick-amounts');
  assert.equal(audit.findings.length, 0, `WCAG 2.1 AA violations:\n${audit.details()}`);
});

scenario('the register at 1024 x 768: R$ 10.000,00 asked once more, every tile in view', async (run) => {
  // Addition "yes", withdrawal "yesWithPIN", closing "yes"; a printer with a cash drawer.
  const cashier = { username: 'tesouraria', password: 'tesouraria123' };
  mkdirSync(dirname(run.settings_path), { recursive: true });
  const printer = {
    id: 'e2e-printer',
    name: 'Padrão',
    model: 'epson-tm-t20x',
    connectionType: 'ethernet',
    connectionAddress: run.printer.host,
    paperWidth: 80,
    openDrawer: true,
  };
  writeFileSync(
    run.settings_path,
    JSON.stringify({ '@STORAGE_KEY_PRINTER_STATE': { printers: [printer], settings: null } }),
  );
  const driver = await run.launch();
  await at_1024(driver);
  await log_in(driver, cashier);
  await wait_for_text(driver, 'Informe o valor para abertura do Caixa.');
  const keys = keyboard(driver);
  await wait_for_focus(driver, 'the opening amount', "el.tagName === 'INPUT'");
  // Typed as cents out of habit: 10000 is R$ 10.000,00, and Enter asks once more.
  await keys.press('10000', Key.ENTER);
  await wait_for_text(driver, 'O valor informado é R$ 10.000,00. Está correto?');
  await screenshot_at(driver, 'cashier-large-opening', 1024, 768);
  await at_1024(driver);
  const audit = accessibility_audit();
  await audit.check(driver, 'large-amount-question');
  assert.equal(audit.findings.length, 0, `WCAG 2.1 AA violations:\n${audit.details()}`);
  // A second Enter corrects: nothing opened.
  await keys.press(Key.ENTER);
  await driver.wait(
    async () => !(await page_text(driver)).includes('Está correto?'),
    20000,
    'the question stays',
  );
  assert.equal((await sandbox_requests(run.sandbox, 'POST', '/caixas')).length, 0);

  await click_button(driver, 'Abrir caixa');
  await wait_for_text(driver, 'Está correto?');
  await click_button(driver, 'Sim, R$ 10.000,00');
  await wait_for_text(driver, 'Caixa aberto com sucesso! :)');
  // The notice takes Enter.
  await wait_for_focus(driver, '"Fechar"', focused_text('Fechar'));
  await keys.press(Key.ENTER);
  await wait_for_text(driver, 'Selecione o evento que deseja utilizar.');
  await choose_event(driver, 'Festival de Verão');
  await click_text(driver, 'Ingressos');
  await click_text(driver, 'Caixa');
  await wait_for_route(driver, '/cashier');
  await wait_for_text(driver, 'Abrir gaveta');
  const below = await driver.executeScript(`
    return ['Reforço de Caixa', 'Sangria', 'Movimentações', 'Fechar Caixa', 'Abrir gaveta'].filter((name) => {
      const tile = [...document.querySelectorAll('button')].find((b) => b.innerText.includes(name));
      return !tile || tile.getBoundingClientRect().bottom > window.innerHeight;
    });`);
  assert.deepEqual(below, [], 'tiles below the fold at 1024 x 768');
  await screenshot_at(driver, 'cashier-drawer-tiles', 1024, 768);
  await screenshot_at(driver, 'cashier-drawer-tiles', 1920, 1080);
});

scenario('a click on a quantity selects it: a digit replaces it, and a jump to ten is told', async (run) => {
  const driver = await to_the_ticket_screen(run);
  const keys = keyboard(driver);
  await wait_for_focus(driver, 'the quantity', focused_label('Quantidade'));
  const quantity = await driver.findElement(
    By.css('[role="group"][aria-label="Inteira"] input[aria-label="Quantidade"]'),
  );
  // Away from the field first, so the click is what gives it the focus.
  await driver.executeScript('document.activeElement.blur()');
  await quantity.click();
  await keys.press('1');
  await wait_for_labelled_text(driver, 'Entrada única', '1x Inteira');
  assert.equal(await quantity.getAttribute('value'), '1');
  assert.ok(!(await page_text(driver)).includes('de uma vez!'));

  // "2" typed after the "1": twelve in one keystroke, told beside the field.
  await keys.press('2');
  await wait_for_labelled_text(driver, 'Entrada única', '12x Inteira');
  await wait_for_text(driver, 'Atenção: 12 de uma vez!');
  await screenshot_at(driver, 'quantity-jump', 1024, 768);
});
