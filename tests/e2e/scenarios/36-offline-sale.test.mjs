// Selling on while the network to the service is really cut: a reserve of the service's codes
// taken beforehand, a cash sale printed with two of them, a kill -9 while still cut, and the
// sale registered with exactly those codes once the network is back.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { By } from 'selenium-webdriver';

import { application_pids } from '../harness/app.mjs';
import { accounts, choose_event, log_in } from '../harness/journeys.mjs';
import { decode_qr_codes } from '../harness/printer.mjs';
import {
  fill_placeholder,
  open_sale_screen,
  press_in,
  sandbox_orders,
  screenshot_at,
  seed_printer,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_named,
  click_text,
  text_shown,
  wait_for_text,
} from '../harness/ui.mjs';

// The cut is a firewall rule: only inside a network namespace of the run's own (scripts/test
// makes one), never in the machine's, where it would cut every other sandbox on port 4010.
const own_namespace = execFileSync('ip', ['netns', 'identify']).toString().trim() !== '';
const suite_scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });
const scenario = (name, fn) =>
  suite_scenario(name, async (run) => {
    if (!own_namespace) {
      console.log(`skipped "${name}": run it inside a network namespace of its own (scripts/test)`);
      return;
    }
    await fn(run);
  });

const WATER = 'Água mineral 500 ml';
const BUYER = { document: '39053344705', name: 'Ana Souza', mobile: '11912345678' };
const CUT_TABLE = 'pdv_offline_cut';

// The sandbox's port dropped inside this network namespace (the suite runs in one of its own):
// the terminal's requests go unanswered, as when the venue's link is down.
function cut_network() {
  execFileSync('nft', ['-f', '-'], {
    input: `table inet ${CUT_TABLE} {
      chain out {
        type filter hook output priority 0;
        tcp dport 4010 drop
      }
    }
`,
  });
}
function restore_network() {
  execFileSync('nft', ['delete', 'table', 'inet', CUT_TABLE], { stdio: 'ignore' });
}

function restore_network_quietly() {
  try {
    restore_network();
  } catch {
    // already restored
  }
}

async function reserves(sandbox) {
  const answer = await fetch(`${sandbox.origin}/__admin/reserves`);
  return (await answer.json()).map((r) => r.reserve);
}

scenario(
  'reserve 4, cut the network, sell 2 in cash, kill -9 while cut, restore: one order with those codes',
  async (run) => {
    seed_printer(run.settings_path, run.printer.host);
    let driver = await run.launch();
    try {
      await log_in(driver, accounts.bar);
      await choose_event(driver, 'Bar do Festival');
      await click_button(driver, 'Venda offline');
      await wait_for_text(driver, 'Reserve ingressos ou produtos');
      await press_in(driver, WATER, 'Aumentar', 4);
      await click_button(driver, 'Reservar');
      await wait_for_text(driver, 'Reserva pronta para vender offline');
      await screenshot_at(driver, 'offline-reserve', 1024, 768);
      await screenshot_at(driver, 'offline-reserve', 1920, 1080);
      const [reserve] = await reserves(run.sandbox);
      const codes = reserve.voucherList.map((v) => v.codigo);
      assert.equal(codes.length, 4);

      cut_network();
      await click_text(driver, 'Início');
      await open_sale_screen(driver, 'products');
      // The reserve is asked for now and then: the cut shows before a sale is tried.
      await wait_for_text(driver, 'Sem conexão: vendendo offline', { timeout_ms: 60000 });
      await click_named(driver, WATER);
      await click_named(driver, WATER);
      await screenshot_at(driver, 'offline-sale', 1024, 768);
      await click_button(driver, 'Pagamento');
      // The buyer is typed, not looked up: the service registers them with the sale.
      await click_button(driver, 'Informar CPF');
      await wait_for_text(driver, 'Sem conexão: o cliente será registrado quando a venda for');
      await driver.findElement(By.css('input[aria-label="CPF ou CNPJ"]')).sendKeys(BUYER.document);
      await fill_placeholder(driver, 'Digite o nome e sobrenome', BUYER.name);
      await fill_placeholder(driver, 'Digite o celular', BUYER.mobile);
      await screenshot_at(driver, 'offline-customer', 1024, 768);
      await screenshot_at(driver, 'offline-customer', 1920, 1080);
      await click_button(driver, 'CONFIRMAR');
      await click_button(driver, 'Dinheiro');
      await wait_for_text(driver, 'Pagamento em dinheiro');
      const since = run.printer.pages().length;
      await click_button(driver, 'Confirmar');
      await wait_for_sale_finished(driver);
      await wait_for_text(driver, '1 venda offline a enviar');
      await screenshot_at(driver, 'offline-sold', 1024, 768);
      await screenshot_at(driver, 'offline-sold', 1920, 1080);
      const pages = await run.printer.wait_for_pages(2, { since, timeout_ms: 30000 });
      const printed = [];
      for (const page of pages) printed.push(...(await decode_qr_codes(page.png)));
      assert.equal(printed.length, 2);
      for (const code of printed) assert.ok(codes.includes(code), `${code} is of the reserve`);

      // Killed (kill -9) and started again while the network is still cut: the sale is still
      // to send.
      const [pid] = application_pids(run.data_home);
      assert.ok(pid, 'the application runs');
      process.kill(pid, 'SIGKILL');
      await driver.wait(async () => application_pids(run.data_home).length === 0, 10000);
      await run.close();
      driver = await run.launch();
      await wait_for_text(driver, '1 venda offline a enviar', { timeout_ms: 60000 });

      restore_network();
      await driver.wait(
        async () => !(await text_shown(driver, 'venda offline a enviar')),
        90000,
        'the offline sale was never sent',
      );
      const orders = await sandbox_orders(run.sandbox);
      assert.equal(orders.length, 1, 'one order at the service');
      const order = orders[0].order ?? orders[0];
      assert.deepEqual(
        order.voucherList.map((v) => v.codigo),
        printed,
        'the order carries the printed codes',
      );
      assert.ok(order.cadastro.id, 'the typed buyer is registered');
      assert.deepEqual(
        [order.cadastro.cpf_cnpj, order.cadastro.nome, order.cadastro.celular],
        [BUYER.document, BUYER.name, BUYER.mobile],
      );

      // The other two go back to online sale.
      await click_text(driver, 'Início');
      await click_button(driver, 'Venda offline');
      await click_button(driver, 'Devolver reserva');
      await click_button(driver, 'Confirmar');
      await wait_for_text(driver, 'Reservar');
      const [after] = await reserves(run.sandbox);
      assert.deepEqual(after.voucherList.map((v) => v.situacao).sort(), [
        'devolvido',
        'devolvido',
        'vendido',
        'vendido',
      ]);
    } finally {
      restore_network_quietly();
    }
  },
);

scenario(
  'an offline sale the service refuses is shown as refused in "Vendas do dia" and kept',
  async (run) => {
    seed_printer(run.settings_path, run.printer.host);
    let driver = await run.launch();
    try {
      await log_in(driver, accounts.bar);
      await choose_event(driver, 'Bar do Festival');
      await click_button(driver, 'Venda offline');
      await press_in(driver, WATER, 'Aumentar', 2);
      await click_button(driver, 'Reservar');
      await wait_for_text(driver, 'Reserva pronta para vender offline');
      // The upload will be refused, as a service refuses a code it holds as sold.
      const refusal = 'O código já foi vendido no pedido 9!';
      await fetch(`${run.sandbox.origin}/__admin/faults`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          path: '/pedidos',
          method: 'POST',
          kind: 'status',
          status: 400,
          body: { message: refusal, errors: [] },
        }),
      });

      cut_network();
      await click_text(driver, 'Início');
      await open_sale_screen(driver, 'products');
      await wait_for_text(driver, 'Sem conexão: vendendo offline', { timeout_ms: 60000 });
      await click_named(driver, WATER);
      await click_button(driver, 'Pagamento');
      await click_button(driver, 'Dinheiro');
      await wait_for_text(driver, 'Pagamento em dinheiro');
      await click_button(driver, 'Confirmar');
      await wait_for_sale_finished(driver);
      await wait_for_text(driver, '1 venda offline a enviar');

      restore_network();
      await driver.wait(
        async () => !(await text_shown(driver, 'venda offline a enviar')),
        90000,
        'the offline sale was never answered',
      );
      assert.equal((await sandbox_orders(run.sandbox)).length, 0, 'no order at the service');
      await click_button(driver, 'Nova venda');
      await click_text(driver, 'Início');
      await click_button(driver, 'Vendas do dia');
      await wait_for_text(driver, 'Recusada pelo servidor');
      await screenshot_at(driver, 'offline-refused', 1024, 768);

      // Kept: after a restart it is still there, and never sent again.
      driver = await run.restart();
      await click_button(driver, 'Vendas do dia');
      await wait_for_text(driver, 'Recusada pelo servidor');
      assert.ok(!(await text_shown(driver, 'venda offline a enviar')));
    } finally {
      restore_network_quietly();
    }
  },
);
