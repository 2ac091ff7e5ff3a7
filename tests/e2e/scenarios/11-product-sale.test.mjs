// A product sale found by search and category, paid by card with the event's card fee, printing
// one voucher page per unit.
import assert from 'node:assert/strict';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes } from '../harness/printer.mjs';
import {
  fill_placeholder,
  open_sale_screen,
  sandbox_orders,
  sandbox_requests,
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
  cut_off,
  text_shown,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

scenario(
  'products found by search and category, paid by credit card, print one voucher per unit',
  async (run) => {
    seed_printer(run.settings_path, run.printer.host);
    const driver = await run.launch();
    await log_in(driver, accounts.box_office);
    await choose_event(driver, 'Festival de Verão');
    await click_text(driver, 'Produtos');
    await wait_for_text(driver, 'Registre a venda de produtos');
    await open_sale_screen(driver, 'products');
    await wait_for_text(driver, 'Camiseta do festival');
    await screenshot_at(driver, 'product-sale', 1024, 768);
    // The three categories' pills show their names whole, at 1024 x 768 too.
    const pills = '[aria-label="Categorias"] button[aria-pressed]';
    assert.deepEqual(await cut_off(driver, pills), [], 'category pills cut at 1024 x 768');
    await screenshot_at(driver, 'product-sale', 1920, 1080);

    // Without accents or capitals the search still finds "Água mineral 500 ml".
    await fill_placeholder(driver, 'Digite o nome do produto para buscar', 'AGUA');
    await driver.wait(async () => !(await text_shown(driver, 'Camiseta do festival')), 10000);
    await click_named(driver, 'Água mineral 500 ml');
    await click_named(driver, 'Água mineral 500 ml');
    await fill_placeholder(driver, 'Digite o nome do produto para buscar', '');

    await click_button(driver, 'Comidas');
    await driver.wait(async () => !(await text_shown(driver, 'Refrigerante lata')), 10000);
    await click_named(driver, 'Pipoca');
    // the cart line (the grid's tile carries the same name)
    await driver.wait(
      async () =>
        await driver.executeScript(
          `return [...document.querySelectorAll('[aria-label="Pipoca"]')].some(
             (el) => el.querySelector('input[aria-label="Quantidade"]') && el.innerText.includes('R$ 8,00'));`,
        ),
      20000,
      'the cart line "Pipoca" never showed R$ 8,00',
    );
    // 2 × 5 + 8 = 18, R$ 2,00 fee per unit
    await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 24,00');

    await click_button(driver, 'Pagamento');
    await wait_for_text(driver, 'Resumo da Venda');
    assert.ok(await text_shown(driver, '3 ITENS'));
    // the card fee is 5 % of the items amount: 24 + 0,90
    await wait_for_text(driver, 'totalizando R$ 24,90');
    await screenshot_at(driver, 'product-checkout', 1920, 1080);
    const since = run.printer.pages().length;
    await click_button(driver, 'Cartão de crédito');
    // Nothing is recorded before the amount on the card machine is confirmed; the cart behind
    // shows the same amount.
    await wait_for_text(driver, 'Cobre R$ 24,90 no cartão de crédito');
    await wait_for_labelled_text(driver, 'Total com taxa do cartão', 'R$ 24,90');
    assert.equal((await sandbox_requests(run.sandbox, 'POST', '/pedidos')).length, 0);
    await click_button(driver, 'Confirmar');

    await wait_for_sale_finished(driver);
    const [entry] = await sandbox_orders(run.sandbox);
    const vouchers = (entry.order ?? entry).voucherList;
    assert.equal(vouchers.length, 3);
    const pages = await run.printer.wait_for_pages(3, { since, timeout_ms: 30000 });
    for (const [index, voucher] of vouchers.entries()) {
      assert.ok(pages[index].cut, `page ${index + 1} is cut`);
      assert.deepEqual(await decode_qr_codes(pages[index].png), [voucher.codigo]);
    }

    const [request] = await sandbox_requests(run.sandbox, 'POST', '/pedidos');
    assert.deepEqual(Object.keys(request.body), ['cadastro', 'evento', 'pagamento', 'produtoList']);
    assert.equal(request.body.pagamento.amount, 24.9);
    assert.deepEqual(request.body.pagamento.method, { id: 2, name: 'other' });
    assert.deepEqual(request.body.produtoList, [
      { id: 501, quantidade: 2 },
      { id: 505, quantidade: 1 },
    ]);

    await click_button(driver, 'Nova venda');
    await wait_for_text(driver, 'Nenhum item foi adicionado!');
  },
);
