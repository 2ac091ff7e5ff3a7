// What an operator meets around the sales: no data of one account reaches the next, no dead end
// (an unknown address shows the frame and a way back, every link and tile leads to a framed
// screen), and pictures of each screen at the smallest and the largest window we support
// (artifacts/16-operator/screens).
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { By } from 'selenium-webdriver';

import { accounts, choose_event, log_in, log_out } from '../harness/journeys.mjs';
import { artifacts_dir } from '../harness/paths.mjs';
import { take_screenshot } from '../harness/sales.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_text,
  current_route,
  page_text,
  text_shown,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

const event_list_hint = 'Selecione o evento que deseja utilizar.';
const module_hint = 'Selecione o tipo de venda que deseja utilizar para o evento selecionado.';
const screens_dir = join(artifacts_dir, '16-operator', 'screens');
const small = { name: '1024x768', width: 1024, height: 768 };
const large = { name: '1920x1080', width: 1920, height: 1080 };

/**
 * Waits for the screen showing `text` (so a screen still loading is not taken for it), then for
 * its frame: the header's icon and its three links.
 */
async function wait_for_frame(driver, what, text) {
  await wait_for_text(driver, text);
  await driver.wait(
    async () =>
      await driver.executeScript(
        `const nav = document.querySelector('header nav');
         return !!document.querySelector('header img[alt="Ícone Bilhera"]') && !!nav &&
           ['Início', 'Ajustes', 'Sobre'].every((t) => nav.textContent.includes(t));`,
      ),
    20000,
    `no screen frame on ${what}`,
  );
  const shown = await page_text(driver);
  assert.ok(!/Unexpected Application Error|undefined|NaN/.test(shown), `${what} shows: ${shown}`);
}

async function click_header_link(driver, label) {
  const link = await driver.findElement(By.xpath(`//header//nav//a[normalize-space()="${label}"]`));
  await link.click();
}

/**
 * The window at `size`: set once, right after start (a later resize can leave the driver
 * waiting on a display without a window manager).
 */
async function set_size(driver, { width, height }) {
  await driver.manage().window().setRect({ width, height });
  await driver.wait(
    async () => (await driver.executeScript('return window.innerWidth')) === width,
    10000,
    `the window did not reach ${width} px`,
  );
}

/** A picture of the current screen, named by the screen and the window size. */
async function picture(driver, size, name) {
  mkdirSync(screens_dir, { recursive: true });
  await driver.sleep(300); // images and fonts settle
  const png = Buffer.from(await take_screenshot(driver), 'base64');
  writeFileSync(join(screens_dir, `${name}-${size.name}.png`), png);
}

scenario('a second account after a logout sees only its own events', async (run) => {
  const driver = await run.launch();
  await log_in(driver, accounts.box_office);
  await choose_event(driver, 'Festival de Verão');
  await wait_for_text(driver, module_hint);
  await log_out(driver);

  await log_in(driver, accounts.bar);
  await wait_for_text(driver, event_list_hint);
  await wait_for_text(driver, 'Bar do Festival');
  const text = await page_text(driver);
  for (const title of ['Festival de Verão', 'Teatro em Temporada', 'Show Acústico'])
    assert.ok(!text.includes(title), `the bar account sees "${title}" of the box office`);
});

scenario('an unknown address shows the error page in the frame, with a way back', async (run) => {
  const driver = await run.launch();
  await log_in(driver, accounts.box_office);
  await wait_for_text(driver, event_list_hint);

  // A button that sends the router to an address the terminal does not have, clicked like a
  // link of the frame.
  const button = await driver.executeScript(`
    const button = document.createElement('button');
    button.textContent = 'endereço desconhecido';
    button.style.cssText = 'position: fixed; left: 0; bottom: 0; z-index: 10000';
    button.onclick = () => {
      history.pushState(null, '', '#/nao-existe');
      dispatchEvent(new PopStateEvent('popstate'));
      button.remove();
    };
    document.body.appendChild(button);
    return button;`);
  await button.click();
  await wait_for_text(driver, 'Tela não encontrada!');
  await wait_for_frame(driver, 'the error page', 'Voltar para o início');
  await picture(driver, small, 'error-page');
  await click_button(driver, 'Voltar para o início');
  await wait_for_route(driver, '/');
  await wait_for_text(driver, event_list_hint);
});

/** Walks every link of the frame and every tile of the sale home, taking pictures at `size`. */
async function walk_the_screens(run, size) {
  const driver = await run.launch();
  await wait_for_route(driver, '/login');
  await set_size(driver, size);
  await wait_for_text(driver, 'Ponto de Venda');
  await picture(driver, size, 'login');
  await log_in(driver, accounts.box_office);

  await wait_for_text(driver, 'Festival de Verão');
  await wait_for_frame(driver, 'the event list', event_list_hint);
  await picture(driver, size, 'events');
  await choose_event(driver, 'Festival de Verão');
  await wait_for_text(driver, module_hint);
  await wait_for_frame(driver, 'the sale module choice', module_hint);
  await picture(driver, size, 'sale-modules');
  await click_text(driver, 'Ingressos');
  await wait_for_text(driver, 'Registre a venda de ingressos');
  await wait_for_frame(driver, 'the sale home', 'Trocar evento');
  await picture(driver, size, 'sale-home');

  // A tile that opens another screen, then back home through the header.
  await click_button(driver, 'Vender');
  await wait_for_route(driver, '/sales/tickets');
  await wait_for_frame(driver, 'the ticket sale', 'Resumo do Pedido');
  await picture(driver, size, 'sale-tickets');
  await click_header_link(driver, 'Início');
  await wait_for_text(driver, 'Registre a venda de ingressos');

  // The header's links, and the settings screen's own.
  for (const [label, route, name, text] of [
    ['Ajustes', '/settings', 'settings', 'Selecione a opção de configuração desejada.'],
    ['Sobre', '/settings/about', 'about', 'Sobre o sistema'],
  ]) {
    await click_header_link(driver, label);
    await wait_for_route(driver, route);
    await wait_for_frame(driver, route, text);
    await picture(driver, size, name);
  }
  for (const [text, route, name, shown] of [
    ['Sincronizar configurações', '/settings/sync', 'sync', 'Sincronizar agora'],
    ['Configurar impressora', '/settings/printer', 'printer', 'Adicionar impressora'],
  ]) {
    await click_header_link(driver, 'Ajustes');
    await wait_for_route(driver, '/settings');
    await click_text(driver, text);
    await wait_for_route(driver, route);
    await wait_for_frame(driver, route, shown);
    await picture(driver, size, name);
  }

  // The tiles that change the sale module and the event stay on the home route.
  await click_header_link(driver, 'Início');
  await click_button(driver, 'Trocar tipo');
  await wait_for_text(driver, module_hint);
  await wait_for_frame(driver, 'the module choice after "Trocar tipo"', module_hint);
  await click_text(driver, 'Produtos');
  await wait_for_text(driver, 'Registre a venda de produtos');
  await click_button(driver, 'Vender');
  await wait_for_route(driver, '/sales/products');
  await wait_for_frame(driver, 'the product sale', 'Resumo do Pedido');
  await picture(driver, size, 'sale-products');
  await click_header_link(driver, 'Início');
  await click_button(driver, 'Trocar evento');
  await wait_for_text(driver, event_list_hint);
  await wait_for_frame(driver, 'the event list after "Trocar evento"', event_list_hint);
  assert.equal(await current_route(driver), '/');
  assert.equal(await text_shown(driver, 'Trocar evento'), false);
}

for (const size of [small, large]) {
  scenario(`at ${size.name} every frame link and sale home tile leads to a framed screen`, (run) =>
    walk_the_screens(run, size),
  );
}

scenario('the cash register tile leads to a framed screen', async (run) => {
  const driver = await run.launch();
  await log_in(driver, { username: 'gerente', password: 'gerente123' });
  await wait_for_text(driver, 'Informe o valor para abertura do Caixa.');
  await wait_for_frame(driver, 'the cash register opening', 'Abertura de caixa');
  await picture(driver, small, 'cashier-opening');
  const [amount] = await driver.findElements(By.css('input[placeholder="R$ 0,00"]'));
  await amount.click();
  await amount.sendKeys('100');
  await click_button(driver, 'Abrir caixa');
  await wait_for_text(driver, 'Caixa aberto com sucesso! :)');
  await click_button(driver, 'Fechar');

  await choose_event(driver, 'Festival de Verão');
  await click_text(driver, 'Ingressos');
  await wait_for_text(driver, 'Realiza o controle de caixa');
  await picture(driver, small, 'sale-home-cashier');
  await click_button(driver, 'Caixa');
  await wait_for_route(driver, '/cashier');
  await wait_for_frame(driver, 'the cash register', 'Controle de caixa');
  await picture(driver, small, 'cashier');
});
