// A box office's day in the support log: start-up, a service failure, prints and a reprint behind
// the PIN, the update check; and nothing secret or personal in any of its files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { support_log_dir } from '../harness/app.mjs';
import { accounts, choose_event, log_in, log_out } from '../harness/journeys.mjs';
import { sandbox_admin, type_pin } from '../harness/saleResult.mjs';
import {
  open_sale_screen,
  seed_printer,
  wait_for_labelled_text,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_named,
  click_text,
  invoke_from_page,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

function support_log(data_home) {
  const dir = support_log_dir(data_home);
  if (!existsSync(dir)) return '';
  return readdirSync(dir)
    .filter((name) => name.startsWith('pdv.log'))
    .map((name) => readFileSync(join(dir, name), 'utf8'))
    .join('');
}

async function wait_for_log(data_home, pattern, timeout_ms = 30000) {
  const end = Date.now() + timeout_ms;
  while (Date.now() < end) {
    if (pattern.test(support_log(data_home))) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  assert.fail(`the support log never showed ${pattern}:\n${support_log(data_home)}`);
}

scenario('the day is in the support log, its secrets and buyers are not', async (run) => {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  await log_in(driver, accounts.bar);
  await choose_event(driver, 'Bar do Festival');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  await click_named(driver, 'Água mineral 500 ml');
  await wait_for_labelled_text(driver, 'Total do pedido', 'R$ 5,00');
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');

  // The service refuses the first registration; the second goes through and prints.
  await sandbox_admin(run.sandbox).add_fault({
    path: '/pedidos',
    method: 'POST',
    count: 1,
    kind: 'status',
    status: 500,
    body: { message: 'Serviço indisponível no momento', errors: [] },
  });
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await click_button(driver, 'Confirmar');
  await wait_for_text(driver, 'Serviço indisponível no momento');
  await click_button(driver, 'Tentar novamente');
  await wait_for_sale_finished(driver);
  await wait_for_text(driver, 'Reimprimir voucher', { selector: 'button' });
  await click_button(driver, 'Reimprimir voucher');
  await wait_for_text(driver, 'Autorização reimpressão');
  await type_pin(driver, '1234');

  const tokens = [];
  for (const key of ['pdv.access_token', 'pdv.refresh_token']) {
    const answer = await invoke_from_page(driver, 'secret_get', { key });
    if (answer.ok && answer.value) tokens.push(answer.value);
  }
  assert.ok(tokens.length > 0, 'the session keeps its tokens in the keychain');

  await wait_for_log(run.data_home, /print: printVoucher to .* 1 page in \d+ ms: OK\n[^]*print: printVoucher/);
  await wait_for_log(run.data_home, /update check: /);
  await click_button(driver, 'Nova venda');
  await log_out(driver);
  await run.close();

  const log = support_log(run.data_home);
  for (const expected of [
    /INFO start: started \{"product":"Bilhera - PDV","version":"\d+\.\d+\.\d+"/,
    /ERROR page: service: POST \/pedidos 500 in \d+ ms/,
    /print: printVoucher to 127\.\d+\.\d+\.\d+ \(80 mm\): 1 page in \d+ ms: OK/,
    /INFO start: ended/,
  ]) {
    assert.match(log, expected);
  }
  const pin_digest = createHash('sha256').update('1234').digest('hex');
  for (const secret of [accounts.bar.password, pin_digest, ...tokens]) {
    assert.ok(!log.includes(secret), `the support log holds a secret (${secret.slice(0, 4)}…)`);
  }
  assert.doesNotMatch(log, /Bearer (?!\*\*\*)/);
  // Buyer documents: an 11-digit CPF or a 14-digit CNPJ, with or without punctuation.
  assert.doesNotMatch(log, /\d{11}|\d{3}\.\d{3}\.\d{3}-\d{2}|\d{2}\.\d{3}\.\d{3}\/\d{4}-\d{2}/);
});

scenario('"Exportar diagnóstico" asks for the folder in the native file dialog', async (run) => {
  const driver = await run.launch();
  await log_in(driver, accounts.box_office);
  await click_text(driver, 'Sobre');
  await click_button(driver, 'Exportar diagnóstico');
  // The GTK folder chooser is a window of its own on the display: look for its title there.
  const deadline = Date.now() + 30000;
  while (
    !execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' }).includes(
      'Exportar diagn',
    )
  ) {
    if (Date.now() > deadline) throw new Error('no native folder dialog');
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  // The button stays busy while the operator chooses.
  await wait_for_text(driver, 'Exportando diagnóstico');
});
