// A USB printer (the virtual printer on a raw pseudo-terminal behind a fake sysfs tree and a fake
// /dev/usb/lp0) chosen on the settings screen, with its cash drawer: a cash sale prints with the
// drawer pulse before its first page, a card sale prints without it.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes, start_device_printer } from '../harness/printer.mjs';
import {
  open_sale_screen,
  sandbox_orders,
  screenshot_at,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_named,
  click_text,
  fill,
  field,
  text_shown,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

const drawer_pulse = 'ESC p 0 25 250';

/** A sysfs tree with one usblp printer, lp0, and the /dev tree its device goes in. */
function fake_usb_roots(dir) {
  const sysfs = join(dir, 'sys');
  const dev = join(dir, 'dev');
  const device_dir = join(sysfs, 'class', 'usbmisc', 'lp0', 'device');
  mkdirSync(device_dir, { recursive: true });
  writeFileSync(
    join(device_dir, 'ieee1284_id'),
    'MFG:Elgin;CMD:ESC/POS;MDL:i9;CLS:PRINTER;SN:X123;',
  );
  mkdirSync(join(dev, 'usb'), { recursive: true });
  return { sysfs, dev, lp0: join(dev, 'usb', 'lp0') };
}

function stored_printer(settings_path) {
  try {
    const state = JSON.parse(readFileSync(settings_path, 'utf8'))['@STORAGE_KEY_PRINTER_STATE'];
    return state?.printers?.[0] ?? null;
  } catch {
    return null; // not written yet
  }
}

/** One "Pipoca" (R$ 8,00 + R$ 2,00 fee) into the cart of the product sale screen, then checkout. */
async function start_popcorn_sale(driver) {
  await click_named(driver, 'Pipoca');
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 10,00');
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
}

scenario(
  'a USB printer chosen on the settings screen opens its drawer before a cash sale, not a card sale',
  async (run) => {
    const roots = fake_usb_roots(join(run.data_home, '..', 'usb'));
    const printer = await start_device_printer(
      join(run.data_home, '..', 'usb-printer'),
      join(run.data_home, '..', 'usb-printer.log'),
      roots.lp0,
    );
    try {
      const driver = await run.launch({
        env: { PDV_SYSFS_ROOT: roots.sysfs, PDV_DEV_ROOT: roots.dev },
      });
      await log_in(driver, accounts.box_office);

      await click_text(driver, 'Ajustes');
      await wait_for_route(driver, '/settings');
      await click_text(driver, 'Configurar impressora');
      await wait_for_route(driver, '/settings/printer');
      await click_button(driver, 'Adicionar impressora');
      await (await field(driver, 'Tipo de conexão:')).click();
      await click_text(driver, 'USB', { selector: '[role="option"]' });
      // The printer found under the fake sysfs tree: its model from the catalogue, maker, device.
      await wait_for_text(driver, roots.lp0);
      await click_text(driver, roots.lp0);
      // Nothing else is chosen: the model comes from the printer's own id (checked when stored).
      await click_text(driver, 'Abrir a gaveta de dinheiro');
      await screenshot_at(driver, 'usb-printer-form', 1024, 768);
      await screenshot_at(driver, 'usb-printer-form', 1920, 1080);
      await click_button(driver, 'Salvar');
      await wait_for_text(driver, 'Impressora adicionada com sucesso!');
      // Its status row asks the device as it does a network printer.
      await wait_for_text(driver, 'Pronta');

      let stored = null;
      await driver.wait(
        () => (stored = stored_printer(run.settings_path)) !== null,
        15000,
        'printer state not written',
      );
      assert.deepEqual(
        {
          model: stored.model,
          connectionType: stored.connectionType,
          connectionAddress: stored.connectionAddress,
          usb: stored.usb,
          openDrawer: stored.openDrawer,
        },
        {
          model: 'elgin-i9',
          connectionType: 'usb',
          connectionAddress: roots.lp0,
          usb: { maker: 'Elgin', model: 'i9', serial: 'X123' },
          openDrawer: true,
        },
      );

      await click_text(driver, 'Início');
      await choose_event(driver, 'Festival de Verão');
      await click_text(driver, 'Produtos');
      await wait_for_text(driver, 'Registre a venda de produtos');
      await open_sale_screen(driver, 'products');

      // Cash: the drawer pulse comes after the status requests, before the first page.
      await start_popcorn_sale(driver);
      await click_button(driver, 'Dinheiro');
      await wait_for_text(driver, 'Pagamento em dinheiro');
      await fill(driver, 'Valor pago:', '10');
      await click_button(driver, 'Confirmar');
      await wait_for_sale_finished(driver);
      const [cash_page] = await printer.wait_for_pages(1, { timeout_ms: 30000 });
      assert.equal(cash_page.commands[0], drawer_pulse, cash_page.commands.join(', '));
      assert.equal(cash_page.commands.filter((c) => c === drawer_pulse).length, 1);
      assert.ok(cash_page.cut);
      const [cash_order] = await sandbox_orders(run.sandbox);
      assert.deepEqual(await decode_qr_codes(cash_page.png), [
        (cash_order.order ?? cash_order).voucherList[0].codigo,
      ]);
      await click_button(driver, 'Nova venda');
      await wait_for_text(driver, 'Nenhum item foi adicionado!');

      // Card: no pulse.
      await start_popcorn_sale(driver);
      await click_button(driver, 'Cartão de crédito');
      await confirm_card_if_asked(driver);
      await wait_for_sale_finished(driver);
      const [card_page] = await printer.wait_for_pages(1, { since: 1, timeout_ms: 30000 });
      assert.ok(!card_page.commands.includes(drawer_pulse), card_page.commands.join(', '));
      assert.ok(card_page.cut);
    } finally {
      await run.close();
      await printer.stop();
    }
  },
);

/** A card payment may ask to confirm the card was charged before the order is registered. */
async function confirm_card_if_asked(driver) {
  await driver.wait(
    async () =>
      (await text_shown(driver, 'Venda finalizada com sucesso!')) ||
      (await driver.executeScript(
        `const b = [...document.querySelectorAll('button')].find(
           (b) => b.innerText.trim() === 'Confirmar' && b.offsetParent !== null && !b.disabled);
         if (!b) return false;
         b.click();
         return true;`,
      )),
    30000,
    'the card sale neither finished nor asked to confirm',
  );
}
