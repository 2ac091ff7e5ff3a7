// The operator's guide in pictures, and the WCAG 2.1 AA check of every main screen: one box
// office's way through the terminal, each screen checked by axe-core in the light and the dark
// theme and taken at 1024 x 768 and 1920 x 1080 (artifacts/screens/guide-*.png;
// scripts/docs-screenshots copies the 1024 x 768 ones into docs/images).
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';

import { By, Key } from 'selenium-webdriver';

import { accessibility_audit } from '../harness/axe.mjs';
import { choose_event, log_in } from '../harness/journeys.mjs';
import { pdv_binary } from '../harness/paths.mjs';
import {
  fill_placeholder,
  open_sale_screen,
  press_in,
  screenshot_at,
  seed_printer,
  set_window_size,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_text,
  cut_off,
  fill,
  text_shown,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

// Cash register control on, every operation allowed (docs/sandbox.md).
const manager = { username: 'gerente', password: 'gerente123' };

const audit = accessibility_audit();

/** Checks the screen in both themes, then takes it at both window sizes (1024 x 768 last). */
async function shot(driver, name) {
  await screenshot_at(driver, `guide-${name}`, 1920, 1080);
  await screenshot_at(driver, `guide-${name}`, 1024, 768);
  await audit.check(driver, name);
}

async function offer_update(origin) {
  const dir = mkdtempSync(join(tmpdir(), 'pdv-guide-'));
  after(() => rmSync(dir, { recursive: true, force: true }));
  const file = join(dir, 'pdv');
  copyFileSync(pdv_binary, file);
  const answer = await fetch(`${origin}/__admin/updates`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      version: '0.0.2',
      notes: '- Impressão mais rápida\n- Diagnóstico para o suporte na tela Sobre',
      file,
    }),
  });
  if (answer.status !== 201) throw new Error(`offer answered ${answer.status}`);
}

scenario('the screens of the operator guide', async (run) => {
  seed_printer(run.settings_path, run.printer.host);
  const driver = await run.launch();
  try {
    await walk(driver, run);
  } finally {
    console.log(audit.summary());
  }
  assert.equal(audit.findings.length, 0, `WCAG 2.1 AA violations:\n${audit.details()}`);
}, { timeout_ms: 900000 });

async function walk(driver, run) {
  await wait_for_route(driver, '/login');
  await wait_for_text(driver, 'Entrar');
  await shot(driver, 'login');

  await log_in(driver, manager);
  await wait_for_text(driver, 'Informe o valor para abertura do Caixa.');
  await fill_placeholder(driver, 'R$ 0,00', '100');
  await shot(driver, 'cashier-opening');
  await click_button(driver, 'Abrir caixa');
  await wait_for_text(driver, 'Caixa aberto com sucesso! :)');
  await click_button(driver, 'Fechar');

  await wait_for_text(driver, 'Selecione o evento que deseja utilizar.');
  await shot(driver, 'events');
  await choose_event(driver, 'Festival de Verão');
  await wait_for_text(driver, 'Ingressos');
  await shot(driver, 'modules');
  await click_text(driver, 'Ingressos');
  await wait_for_text(driver, 'Trocar tipo');
  await shot(driver, 'sale-home');
  // Five tiles (offline sales, the register, two modules, several events), each whole.
  for (const [width, height] of [[1920, 1080], [1024, 768]]) {
    await set_window_size(driver, width, height);
    const tiles = '.mantine-Card-root:has(> .mantine-ThemeIcon-root)';
    assert.equal((await driver.findElements(By.css(tiles))).length, 5);
    assert.deepEqual(await cut_off(driver, tiles), [], `tiles cut at ${width} x ${height}`);
  }

  await open_sale_screen(driver, 'tickets');
  await click_text(driver, 'Pista');
  await press_in(driver, 'Meia-entrada', 'Aumentar', 2);
  await shot(driver, 'tickets');
  await click_button(driver, 'Pagamento');
  await wait_for_text(driver, 'Resumo da Venda');
  await shot(driver, 'payment');
  await click_button(driver, 'Dinheiro');
  await wait_for_text(driver, 'Pagamento em dinheiro');
  await fill(driver, 'Valor pago:', '200');
  await shot(driver, 'cash');
  await click_button(driver, 'Confirmar');
  await wait_for_sale_finished(driver);
  await shot(driver, 'sale-result');
  await click_button(driver, 'Nova venda');

  // A card is charged only after its amount is confirmed; Escape goes back to the methods.
  await press_in(driver, 'Meia-entrada', 'Aumentar', 1);
  await click_button(driver, 'Pagamento');
  await click_button(driver, 'Cartão de crédito');
  await wait_for_text(driver, 'no cartão de crédito');
  await shot(driver, 'card');
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await wait_for_text(driver, 'Forma de Pagamento');
  await driver.actions().sendKeys(Key.ESCAPE).perform();

  await click_text(driver, 'Início');
  await click_button(driver, 'Vendas do dia');
  await wait_for_text(driver, 'Totais por forma de pagamento');
  await shot(driver, 'day-sales');
  await driver.executeScript("document.querySelector('tbody tr[tabindex]')?.click();");
  await wait_for_text(driver, 'Resumo do pedido');
  await shot(driver, 'day-sale-detail');
  await driver.actions().sendKeys(Key.ESCAPE).perform();

  await click_text(driver, 'Início');
  await click_button(driver, 'Trocar tipo');
  await click_text(driver, 'Produtos');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await open_sale_screen(driver, 'products');
  await wait_for_text(driver, 'R$');
  await shot(driver, 'products');

  await click_text(driver, 'Início');
  await click_button(driver, 'Caixa');
  await wait_for_text(driver, 'Valor em caixa:');
  await shot(driver, 'cashier');
  await click_button(driver, 'Sangria');
  await wait_for_text(driver, 'Informe o valor a ser retirado do caixa.');
  await shot(driver, 'cashier-withdrawal');
  await click_button(driver, 'Cancelar');
  await click_text(driver, 'Movimentações');
  await wait_for_text(driver, 'Consulte as movimentações do caixa.');
  await shot(driver, 'cashier-statement');

  // Closed at the end of the day: the control screen offers the statement and the opening.
  await click_button(driver, 'Voltar');
  await wait_for_text(driver, 'Valor em caixa:');
  await click_button(driver, 'Fechar Caixa');
  await wait_for_text(driver, 'Conte o dinheiro da gaveta');
  await fill_placeholder(driver, 'R$ 0,00', '90');
  await click_button(driver, 'Continuar');
  await wait_for_text(driver, 'Justificativa da diferença');
  await shot(driver, 'cashier-close-count');
  await fill(driver, 'Justificativa da diferença', 'Troco dado a mais');
  await click_button(driver, 'Fechar caixa');
  await wait_for_text(driver, 'Caixa fechado com sucesso! :)');
  await click_button(driver, 'Fechar');
  await wait_for_text(driver, 'Caixa fechado');
  await wait_for_text(driver, 'Abrir caixa', { selector: 'button' });
  assert.ok(!(await text_shown(driver, 'Sangria')), 'no withdrawal on a closed register');
  await shot(driver, 'cashier-closed');

  await click_text(driver, 'Ajustes');
  await wait_for_text(driver, 'Configurar impressora');
  await shot(driver, 'settings');
  await click_text(driver, 'Configurar impressora');
  await wait_for_route(driver, '/settings/printer');
  await wait_for_text(driver, run.printer.host);
  await shot(driver, 'printers');

  await offer_update(run.sandbox.origin);
  await click_text(driver, 'Sobre');
  await wait_for_text(driver, 'Exportar diagnóstico');
  await shot(driver, 'about');
  await click_button(driver, 'Verificar atualizações');
  await wait_for_text(driver, 'Atualização disponível!');
  await wait_for_text(driver, 'Versão 0.0.2');
  await shot(driver, 'update');
}
