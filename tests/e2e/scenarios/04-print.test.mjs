// A print job sent from the page, through the host, to a printer on the network.
import assert from 'node:assert/strict';

import { decode_qr_codes } from '../harness/printer.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { invoke_from_page, wait_for_route } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { printer: true });

function ticket(numero, codigo, tipoingresso) {
  return {
    numero,
    codigo,
    valor: tipoingresso.tipo === 'cortesia' ? 0 : 120,
    evento: { nome: 'Festival de Verão', data: '20/01/2026', hora: '20:00' },
    setor: { nome: 'Pista' },
    tipoingresso,
    responsavel: { nome: 'Bilhera Eventos Ltda', cnpj: '11222333000181', telefone: '11987654321' },
  };
}

scenario(
  'a ticket job sent from the page arrives at the printer with readable QR codes',
  async (run) => {
    const driver = await run.launch();
    await wait_for_route(driver, '/login');

    const codes = ['E2E-7F3A-0001', 'E2E-7F3A-0002'];
    const job = {
      printer: {
        connectionType: 3,
        model: 'TM-T20X',
        connectionAddress: run.printer.host,
        connectionParams: 9100,
        paperWidth: 80,
      },
      job: {
        action: 'printTicket',
        payload: {
          numero: 4711,
          quantidade_ingresso: 2,
          pontovenda: { id: 7001 },
          ticketList: [
            ticket(1, codes[0], { nome: 'Inteira', tipo: 'inteira' }),
            ticket(2, codes[1], { nome: 'Cortesia', tipo: 'cortesia' }),
          ],
        },
      },
    };
    const since = run.printer.pages().length;
    const answer = await invoke_from_page(driver, 'print', { payload: JSON.stringify(job) });
    assert.deepEqual(answer, { ok: true, value: 'OK' });

    const pages = await run.printer.wait_for_pages(2, { since });
    assert.equal(pages.length, 2, 'one page per ticket');
    for (const [index, code] of codes.entries()) {
      assert.ok(pages[index].cut, `page ${index + 1} is cut`);
      assert.deepEqual(await decode_qr_codes(pages[index].png), [code], `page ${index + 1}`);
    }
  },
);
