// The counter run by keyboard at 1024 x 768: a two-ticket cash sale and a three-product card
// sale with function keys, Enter, digits and the typed search, counting every key; the checkout
// opens on its first method (F2 then Enter never closes it); a card is charged only after its
// amount is confirmed (Escape goes back, Enter confirms); a failed print stays inside the sale
// result view, which Escape does not close.
import assert from 'node:assert/strict';

import { Key } from 'selenium-webdriver';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import {
  open_sale_screen,
  sandbox_requests,
  screenshot_at,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_text, page_text, text_shown, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

/**
 * Keys sent to whatever has the focus, one action each, at a person's pace, counted as the
 * operator presses them.
 */
function keyboard(driver) {
  let count = 0;
  return {
    async press(...keys) {
      // A selenium key (F2, Enter) is one character; a word is pressed letter by letter.
      for (const key of keys.flatMap((k) => [...k])) {
        await driver.actions({ async: true }).sendKeys(key).perform();
        count += 1;
        // A person's pace: six keys and Enter faster than this are a code scanner's.
        await new Promise((resolve) => setTimeout(resolve, 60));
      }
    },
    get count() {
      return count;
    },
  };
}

/** Waits until the focused element matches `check`, a script body given `el`. */
async function wait_for_focus(driver, description, check) {
  await driver.wait(
    async () =>
      await driver.executeScript(`const el = document.activeElement; return !!el && (${check});`),
    20000,
    `focus never reached ${description}`,
  );
}

const focused_label = (label) => `el.getAttribute('aria-label') === ${JSON.stringify(label)}`;
const focused_text = (text) =>
  `el.textContent.replace(/\\s+/g, ' ').includes(${JSON.stringify(text)})`;

/** The texts of the dialog open on top, so a check can tell it is still there. */
const top_dialog_text = (driver) =>
  driver.executeScript(
    "const d = [...document.querySelectorAll('[role=\"dialog\"]')].pop(); return d ? d.innerText : '';",
  );

async function at_1024(driver) {
  await driver.manage().window().setRect({ width: 1024, height: 768 });
}

// A product's cart line (the tile of the grid carries the same name).
const cart_line_script = `
  const cart_line = (name) => [...document.querySelectorAll('[aria-label]')].find(
    (el) => el.getAttribute('aria-label') === name && el.querySelector('input[aria-label="Quantidade"]'));`;

async function wait_for_cart_quantity(driver, name, quantity) {
  await driver.wait(
    async () =>
      (await driver.executeScript(
        `${cart_line_script}
         const line = cart_line(arguments[0]);
         return line ? line.querySelector('input[aria-label="Quantidade"]').value : null;`,
        name,
      )) === quantity,
    20000,
    `cart line "${name}" never held ${quantity}`,
  );
}

const last_order_request = async (run) =>
  (await sandbox_requests(run.sandbox, 'POST', '/pedidos')).at(-1).body;

scenario('two tickets paid in cash by keyboard: digits, F2, Enter, the amount, Enter', async (run) => {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await at_1024(driver);
  await log_in(driver, accounts.box_office);
  await choose_event(driver, 'Show Acústico');
  await wait_for_text(driver, 'Registre a venda de ingressos');
  await open_sale_screen(driver, 'tickets');
  const keys = keyboard(driver);

  // The single sector's first ticket type has the focus: the digits are the quantity.
  await wait_for_focus(driver, 'the quantity of "Inteira"', focused_label('Quantidade'));
  await keys.press('2');
  await wait_for_labelled_text(driver, 'Entrada única', '2x Inteira');
  // 2 × 50 + R$ 2,00 fee per ticket
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 104,00');

  await keys.press(Key.F2);
  await wait_for_text(driver, 'Resumo da Venda');
  // Every method shows without scrolling, each with its key.
  const unseen = await driver.executeScript(`
    const names = ['Dinheiro', 'Cartão de crédito', 'Cartão de débito', 'PIX'];
    const buttons = [...document.querySelectorAll('[role="dialog"] button')];
    return names.filter((name) => {
      const b = buttons.find((x) => x.innerText.includes(name));
      if (!b) return true;
      const box = b.getBoundingClientRect();
      return box.top < 0 || box.bottom > window.innerHeight;
    });`);
  assert.deepEqual(unseen, [], 'payment methods outside the window');
  // Each method shows its key (drawn by the style, so its name stays the method's title).
  for (const key of ['F7', 'F8', 'F9', 'F10']) {
    assert.ok(
      await driver.executeScript(
        `return [...document.querySelectorAll('[role="dialog"] [data-key="${key}"]')].some(
           (el) => el.getBoundingClientRect().width > 0);`,
      ),
      `${key} is shown`,
    );
  }
  const checkout_shot = await screenshot_at(driver, 'keyboard-checkout', 1024, 768);

  // The checkout opens on its first method, not on its close control: Enter picks cash and the
  // checkout stays.
  await wait_for_focus(driver, '"Dinheiro"', focused_text('Dinheiro'));
  await keys.press(Key.ENTER);
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await wait_for_focus(driver, 'the amount paid', "el.tagName === 'INPUT'");
  await keys.press('200');
  await wait_for_text(driver, 'R$ 96,00');
  const since = run.printer.pages().length;
  await keys.press(Key.ENTER);

  await wait_for_sale_finished(driver);
  await wait_for_labelled_text(driver, 'Troco', 'R$ 96,00');
  await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
  await wait_for_text(driver, 'Reimprimir ingresso', { selector: 'button' });
  await wait_for_focus(driver, '"Nova venda"', focused_text('Nova venda'));
  await screenshot_at(driver, 'keyboard-sale-result', 1024, 768);
  await keys.press(Key.ENTER);
  await wait_for_text(driver, 'Nenhum item foi adicionado!');

  const body = await last_order_request(run);
  assert.deepEqual(body.ingressoList, [
    { setor: 1031, tipoingressoList: [{ id: 10311, quantidade: 2 }] },
  ]);
  assert.equal(body.pagamento.method.id, 1);
  console.log(`keys, two-ticket cash sale: ${keys.count}; checkout screenshot ${checkout_shot}`);
  assert.equal(keys.count, 8);
});

scenario('three products paid by debit card by keyboard: names, Enter, F2, F8, Escape, F9, Enter', async (run) => {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await at_1024(driver);
  await log_in(driver, accounts.box_office);
  await choose_event(driver, 'Festival de Verão');
  await click_text(driver, 'Produtos');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  await wait_for_text(driver, 'Camiseta do festival');
  const keys = keyboard(driver);

  // The search has the focus; Enter adds the first product the name finds.
  await wait_for_focus(driver, 'the search', focused_label('Buscar produto'));
  for (const [name, line] of [
    ['agua', 'Água mineral 500 ml'],
    ['pipoca', 'Pipoca'],
    ['cerveja', 'Cerveja 350 ml'],
  ]) {
    await keys.press(name, Key.ENTER);
    await wait_for_cart_quantity(driver, line, '01');
  }
  await keys.press(Key.F2);
  await wait_for_text(driver, 'Resumo da Venda');
  assert.ok(await text_shown(driver, '3 ITENS'));
  const since = run.printer.pages().length;
  // F8 shows the amount to charge; Escape goes back to the methods with nothing sent.
  await keys.press(Key.F8);
  // 5 + 8 + 12,50 and R$ 2,00 per unit make R$ 31,50; the card adds 5 % of R$ 25,50.
  await wait_for_text(driver, 'Cobre R$ 32,78 no cartão de crédito');
  await wait_for_labelled_text(driver, 'Total com taxa do cartão', 'R$ 32,78');
  await wait_for_focus(driver, '"Confirmar"', focused_text('Confirmar'));
  await keys.press(Key.ESCAPE);
  await wait_for_text(driver, 'Forma de Pagamento');
  assert.equal((await sandbox_requests(run.sandbox, 'POST', '/pedidos')).length, 0);
  // F9, then Enter on the focused "Confirmar": one order, by debit card.
  await keys.press(Key.F9);
  await wait_for_text(driver, 'Cobre R$ 32,78 no cartão de débito');
  await wait_for_focus(driver, '"Confirmar"', focused_text('Confirmar'));
  await keys.press(Key.ENTER);

  await wait_for_sale_finished(driver);
  await run.printer.wait_for_pages(3, { since, timeout_ms: 30000 });
  await wait_for_text(driver, 'Reimprimir voucher', { selector: 'button' });
  await wait_for_focus(driver, '"Nova venda"', focused_text('Nova venda'));
  await keys.press(Key.ENTER);
  await wait_for_text(driver, 'Nenhum item foi adicionado!');

  const body = await last_order_request(run);
  assert.deepEqual(
    body.produtoList.map((line) => [line.id, line.quantidade]),
    [
      [501, 1],
      [505, 1],
      [503, 1],
    ],
  );
  assert.equal((await sandbox_requests(run.sandbox, 'POST', '/pedidos')).length, 1);
  assert.equal(body.pagamento.method.id, 3);
  assert.equal(body.pagamento.amount, 32.78);
  console.log(`keys, three-product card sale: ${keys.count}`);
  assert.equal(keys.count, 26);
});

scenario('a failed print stays in the result view with its cause; Escape keeps it', async (run) => {
  // Nothing listens on this loopback address: the print is refused.
  seed_printer(run.settings_path, '127.201.77.3');
  const driver = await run.launch();
  await at_1024(driver);
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  await wait_for_text(driver, 'Esgotado');
  const keys = keyboard(driver);
  await wait_for_focus(driver, 'the search', focused_label('Buscar produto'));

  // A sold-out product is not added.
  await keys.press('batata', Key.ENTER);
  await wait_for_text(driver, 'Porção de batata');
  assert.ok(await text_shown(driver, 'Nenhum item foi adicionado!'));

  for (const [name, line] of [
    ['agua', 'Água mineral 500 ml'],
    ['refri', 'Refrigerante lata'],
    ['pipoca', 'Pipoca'],
    ['hamb', 'Hambúrguer'],
  ]) {
    await keys.press(name, Key.ENTER);
    await wait_for_cart_quantity(driver, line, '01');
  }
  // Four lines in view with whole names and their "+" inside the panel.
  const cut = await driver.executeScript(`${cart_line_script}
    const lines = ['Água mineral 500 ml', 'Refrigerante lata', 'Pipoca', 'Hambúrguer'];
    return lines.filter((name) => {
      const line = cart_line(name);
      const text = [...line.querySelectorAll('p')].find((p) => p.textContent === name);
      const plus = line.querySelector('[aria-label="Aumentar"]').getBoundingClientRect();
      const panel = line.closest('.mantine-ScrollArea-viewport').getBoundingClientRect();
      const box = line.getBoundingClientRect();
      return !text || text.scrollWidth > text.clientWidth + 1 ||
        text.scrollHeight > text.clientHeight + 1 || plus.right > panel.right ||
        box.bottom > panel.bottom;
    });`);
  assert.deepEqual(cut, [], 'cart lines cut or hidden at 1024 x 768');
  await screenshot_at(driver, 'keyboard-cart-four-lines', 1024, 768);

  await keys.press(Key.F2);
  // The printer cannot be reached: said before the money; the operator goes on all the same.
  await wait_for_text(driver, 'A impressora está desligada ou sem conexão.');
  await click_text(driver, 'Continuar mesmo assim');
  await wait_for_text(driver, 'Resumo da Venda');
  await keys.press(Key.F7);
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await wait_for_focus(driver, 'the amount paid', "el.tagName === 'INPUT'");
  await keys.press(Key.ENTER);

  await wait_for_sale_finished(driver);
  await wait_for_text(driver, 'A impressão falhou!', { timeout_ms: 40000 });
  await wait_for_text(driver, 'Erro ao imprimir');
  await wait_for_focus(driver, '"Tentar imprimir"', focused_text('Tentar imprimir'));
  await screenshot_at(driver, 'keyboard-print-failed', 1920, 1080);
  await screenshot_at(driver, 'keyboard-print-failed', 1024, 768);
  // Told by the view's notice alone: no toast over the view's title saying it again.
  assert.equal(
    await driver.executeScript("return document.querySelectorAll('.mantine-Notification-root').length;"),
    0,
  );

  // Neither Escape nor the close control lets a sale leave without its paper.
  await keys.press(Key.ESCAPE);
  await driver.sleep(1000);
  // Still the sale's result: registered, its paper missing, never told as a success.
  assert.match(await top_dialog_text(driver), /Venda registrada, mas o voucher não foi impresso!/);
  assert.doesNotMatch(await top_dialog_text(driver), /Venda finalizada com sucesso!/);
  assert.equal(
    await driver.executeScript(
      'return document.querySelectorAll(\'[role="dialog"] .mantine-Modal-close\').length;',
    ),
    0,
  );
  assert.ok(!(await page_text(driver)).includes('Nenhum item foi adicionado!'));
  console.log(`keys, four products to a failed print: ${keys.count}`);
});
