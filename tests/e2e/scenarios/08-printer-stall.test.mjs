// A printer that takes the connection and then nothing more: the window keeps answering while
// the print waits on it, and closing the window ends the application at once, print abandoned
// and no page file left behind.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { pdv_binary } from '../harness/paths.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { wait_for_route } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url);

// Loopback only; an address of its own so that no other printer of the suite is in the way.
const printer_host = '127.0.28.1';

function ticket_job(tickets) {
  const ticketList = [];
  for (let numero = 1; numero <= tickets; numero += 1) {
    ticketList.push({
      numero,
      codigo: `STALL-${String(numero).padStart(4, '0')}`,
      valor: 80,
      evento: { nome: 'Festival de Verão', data: '20/01/2026', hora: '20:00' },
      setor: { nome: 'Pista' },
      tipoingresso: { nome: 'Inteira', tipo: 'inteira' },
    });
  }
  return {
    printer: {
      connectionType: 3,
      model: 'TM-T20X',
      connectionAddress: printer_host,
      connectionParams: 9100,
      paperWidth: 80,
    },
    job: {
      action: 'printTicket',
      payload: { numero: 1, quantidade_ingresso: tickets, pontovenda: { id: 1 }, ticketList },
    },
  };
}

/** Processes of the application whose environment holds `marker` (its private TMPDIR). */
function application_pids(marker) {
  const pids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0')[0];
      if (command !== pdv_binary) continue;
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(marker)) {
        pids.push(Number(entry));
      }
    } catch {
      // gone meanwhile
    }
  }
  return pids;
}

scenario('closing the window while a print waits on a stalled printer', async (run) => {
  const pages_dir = mkdtempSync(join(tmpdir(), 'pdv-e2e-pages-'));
  const marker = `TMPDIR=${pages_dir}`;
  const sockets = [];
  let connected;
  const first_connection = new Promise((resolve) => (connected = resolve));
  // Accepts and never reads: the socket buffers fill and the print waits for the printer.
  const printer = createServer({ pauseOnConnect: true }, (socket) => {
    sockets.push(socket);
    connected();
  });
  await new Promise((resolve, reject) => {
    printer.once('error', reject);
    printer.listen(9100, printer_host, resolve);
  });
  try {
    const driver = await run.launch({
      env: { TMPDIR: pages_dir, PDV_PRINTER_STALL_MS: '120000' },
    });
    await wait_for_route(driver, '/login');

    // 80 wide tickets: well over a megabyte of raster, more than the buffers hold.
    await driver.executeScript(
      `window.e2e_print = window.webkit.messageHandlers.pdv
         .postMessage({ cmd: 'print', args: { payload: arguments[0] } })
         .then((value) => 'answered ' + value, (error) => 'rejected ' + error);`,
      JSON.stringify(ticket_job(80)),
    );
    await first_connection;
    await sleep(500);

    // The print is still waiting, and the window answers meanwhile.
    const state = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.race([window.e2e_print, new Promise((r) => setTimeout(() => r('waiting'), 300))])
         .then(done);`,
    );
    assert.equal(state, 'waiting');
    for (let i = 0; i < 3; i += 1) {
      assert.equal(await driver.getTitle(), 'Bilhera Tickets - PDV');
    }
    assert.equal(application_pids(marker).length, 1, 'the application runs');

    // The operator closes the window: the application ends without waiting for the printer.
    await driver.close();
    const deadline = Date.now() + 15000;
    while (application_pids(marker).length > 0 && Date.now() < deadline) await sleep(100);
    assert.deepEqual(application_pids(marker), [], 'the application still runs');
    assert.deepEqual(
      readdirSync(pages_dir).filter((name) => name.endsWith('.png')),
      [],
      'page files left behind',
    );
  } finally {
    for (const socket of sockets) socket.destroy();
    printer.close();
    rmSync(pages_dir, { recursive: true, force: true });
  }
});

scenario('the bridge refuses arguments nested too deeply, and keeps working', async (run) => {
  const driver = await run.launch();
  await wait_for_route(driver, '/login');
  const answer = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     let value = 1;
     for (let i = 0; i < 1000; i += 1) value = [value];
     window.webkit.messageHandlers.pdv
       .postMessage({ cmd: 'store_set', args: { path: '.state.dat', key: 'deep', value } })
       .then((v) => done('answered ' + JSON.stringify(v)), (e) => done('rejected ' + e.message));`,
  );
  assert.match(answer, /^rejected .*nested deeper than 256 levels/);
  const sha = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.pdv
       .postMessage({ cmd: 'calc_sha256', args: { payload: '' } })
       .then(done, (e) => done('rejected ' + e.message));`,
  );
  assert.equal(sha, 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855');
});
