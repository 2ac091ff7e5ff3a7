// Configuring the terminal's printer and printing its test page on it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { accounts, log_in } from '../harness/journeys.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import {
  click_button,
  click_named,
  click_text,
  field,
  fill,
  wait_for_route,
  wait_for_text,
} from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true, printer: true });

scenario(
  'a network printer added in the settings prints the test page with its name',
  async (run) => {
    const driver = await run.launch();
    await log_in(driver, accounts.box_office);

    await click_text(driver, 'Ajustes');
    await wait_for_route(driver, '/settings');
    await click_text(driver, 'Configurar impressora');
    await wait_for_route(driver, '/settings/printer');
    await wait_for_text(driver, 'Nenhuma impressora adicionada!');

    await click_button(driver, 'Adicionar impressora');
    await (await field(driver, 'Modelo:')).click();
    await (await field_by_placeholder(driver, 'Buscar modelo...')).sendKeys('tmt20x');
    await click_text(driver, 'Epson TM-T20X');
    await (await field(driver, 'Tipo de conexão:')).click();
    await click_text(driver, 'Cabo de rede / Wi-Fi');
    await fill(driver, 'IP de conexão:', run.printer.host);
    await click_button(driver, 'Salvar');
    await wait_for_text(driver, 'Impressora adicionada com sucesso!');
    await wait_for_text(driver, `IP: ${run.printer.host}`);

    // The printer state is written without the page waiting for it.
    let stored = null;
    await driver.wait(
      () => (stored = stored_printers(run.settings_path)) !== null,
      15000,
      'printer state not written',
    );
    assert.deepEqual(stored, [
      {
        name: 'Padrão',
        model: 'epson-tm-t20x',
        connectionType: 'ethernet',
        connectionAddress: run.printer.host,
        paperWidth: 80,
      },
    ]);

    await click_named(driver, 'Opções de Padrão');
    await click_text(driver, 'Testar');
    await wait_for_text(driver, 'Impressão de teste enviada com sucesso!');

    const [page] = await run.printer.wait_for_pages(1);
    assert.match(page.text, /Impressão enviada para a impressora:\s*\n\s*Padrão/);
  },
);

function stored_printers(settings_path) {
  try {
    const state = JSON.parse(readFileSync(settings_path, 'utf8'))['@STORAGE_KEY_PRINTER_STATE'];
    if (!state?.printers?.length) return null;
    return state.printers.map(({ name, model, connectionType, connectionAddress, paperWidth }) => ({
      name,
      model,
      connectionType,
      connectionAddress,
      paperWidth,
    }));
  } catch {
    return null; // not written yet
  }
}

async function field_by_placeholder(driver, placeholder) {
  let input = null;
  await driver.wait(
    async () => {
      input = await driver.executeScript(
        'return [...document.querySelectorAll("input")].find((i) => i.placeholder === arguments[0]) ?? null;',
        placeholder,
      );
      return input !== null;
    },
    15000,
    `field "${placeholder}" not shown`,
  );
  return input;
}
