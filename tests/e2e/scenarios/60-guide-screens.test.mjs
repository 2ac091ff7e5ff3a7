// The operator's guide in pictures: one box office's way through the terminal, each screen the
// guide shows taken at 1024 x 768 (artifacts/screens/guide-*.png; scripts/docs-screenshots
// copies them into docs/images).
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';

import { choose_event, log_in } from '../harness/journeys.mjs';
import { pdv_binary } from '../harness/paths.mjs';
import {
  fill_placeholder,
  open_sale_screen,
  press_in,
  screenshot_at,
  seed_printer,
  wait_for_sale_finished,
} from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_text,
  fill,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

// Cash register control on, every operation allowed (docs/sandbox.md).
const manager = { username: 'gerente', password: 'gerente123' };

const shot = (driver, name) => screenshot_at(driver, `guide-${name}`, 1024, 768);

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
  await click_text(driver, 'Movimentações');
  await wait_for_text(driver, 'Consulte as movimentações do caixa.');
  await shot(driver, 'cashier-statement');

  await click_text(driver, 'Ajustes');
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
});
