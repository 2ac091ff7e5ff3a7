// SIGTERM (a session ending, `systemctl stop`, a shutdown) ends the whole windowed terminal while
// a print is stuck on its printer: a network printer that takes the connection and never reads,
// a USB device that floods (a character device that always has bytes, like /dev/zero) and a USB
// printer that jams and stops draining its device. The printer's stall bound is set far beyond
// the test, so only the stop can end the print.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, readdirSync, symlinkSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { application_pids } from '../harness/app.mjs';
import { start_device_printer } from '../harness/printer.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { wait_for_route } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url);

// Loopback only; an address of its own so that no other printer of the suite is in the way.
const network_host = '127.0.28.2';

/** A job of `tickets` wide tickets for `printer` (the job's printer members). */
function ticket_job(printer, tickets) {
  const ticketList = [];
  for (let numero = 1; numero <= tickets; numero += 1) {
    ticketList.push({
      numero,
      codigo: `STOP-${String(numero).padStart(4, '0')}`,
      valor: 80,
      evento: { nome: 'Festival de Verão', data: '20/01/2026', hora: '20:00' },
      setor: { nome: 'Pista' },
      tipoingresso: { nome: 'Inteira', tipo: 'inteira' },
    });
  }
  return {
    printer: { model: 'TM-T20X', paperWidth: 80, ...printer },
    job: {
      action: 'printTicket',
      payload: { numero: 1, quantidade_ingresso: tickets, pontovenda: { id: 1 }, ticketList },
    },
  };
}

/** A network printer that accepts and never reads: the socket buffers fill and the print waits. */
async function printer_that_never_reads() {
  const sockets = [];
  const server = createServer({ pauseOnConnect: true }, (socket) => sockets.push(socket));
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(9100, network_host, resolve);
  });
  return {
    job_printer: { connectionType: 3, connectionAddress: network_host, connectionParams: 9100 },
    env: {},
    stop: async () => {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

/** The fake <dev>/usb/lp0 (and an empty sysfs) a USB printer of the test is found at. */
function usb_roots(dir) {
  const sysfs = join(dir, 'sys');
  const dev = join(dir, 'dev');
  mkdirSync(sysfs, { recursive: true });
  mkdirSync(join(dev, 'usb'), { recursive: true });
  const lp0 = join(dev, 'usb', 'lp0');
  return {
    lp0,
    env: { PDV_SYSFS_ROOT: sysfs, PDV_DEV_ROOT: dev },
    job_printer: { connectionType: 1, connectionAddress: lp0, connectionParams: 0 },
  };
}

/** /dev/zero as the USB printer: takes every byte, and always has more to read. */
async function flooding_device(dir) {
  const roots = usb_roots(dir);
  symlinkSync('/dev/zero', roots.lp0);
  return { ...roots, stop: async () => {} };
}

/** The virtual USB printer jammed on its first page: it stops reading, its device fills. */
async function device_that_never_drains(dir) {
  const roots = usb_roots(dir);
  const printer = await start_device_printer(
    join(dir, 'pages'),
    join(dir, 'printer.log'),
    roots.lp0,
    {
      control: true,
    },
  );
  await printer.control('page-ms 600000');
  return { ...roots, stop: () => printer.stop() };
}

/** `pid` and every process below it (the web and network processes of the host). */
function process_tree(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // the parent is the field after the name, which may hold spaces: read after its ')'
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // gone meanwhile
    }
  }
  const tree = [pid];
  for (let i = 0; i < tree.length; i += 1) tree.push(...(children.get(tree[i]) ?? []));
  return tree;
}

/** Whether `pid` still runs (a process that ended and waits to be reaped does not). */
function running(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}

const stuck_printers = [
  { name: 'a network printer that never reads', start: printer_that_never_reads },
  { name: 'a USB device that floods', start: flooding_device },
  { name: 'a USB printer that never drains its device', start: device_that_never_drains },
];

for (const { name, start } of stuck_printers) {
  scenario(`SIGTERM ends the terminal while a print is stuck on ${name}`, async (run) => {
    const printer = await start(join(run.data_home, '..', 'printer'));
    try {
      const driver = await run.launch({ env: { ...printer.env, PDV_PRINTER_STALL_MS: '120000' } });
      await wait_for_route(driver, '/login');
      await driver.executeScript(
        `window.e2e_print = window.webkit.messageHandlers.pdv
           .postMessage({ cmd: 'print', args: { payload: arguments[0] } })
           .then((value) => 'answered ' + value, (error) => 'rejected ' + error);`,
        JSON.stringify(ticket_job(printer.job_printer, 80)),
      );
      // Still printing a second later: the print is stuck on the printer.
      await sleep(1000);
      const state = await driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         Promise.race([window.e2e_print, new Promise((r) => setTimeout(() => r('waiting'), 300))])
           .then(done);`,
      );
      assert.equal(state, 'waiting', 'the print is not stuck');

      const [host] = application_pids(run.data_home);
      assert.ok(host, 'the terminal runs');
      const terminal = process_tree(host);
      const signalled = Date.now();
      process.kill(host, 'SIGTERM');
      // A hang detector, not a measure: the figure is printed.
      const deadline = signalled + 5000;
      while (terminal.some(running) && Date.now() < deadline) await sleep(20);
      const seconds = (Date.now() - signalled) / 1000;
      console.log(`SIGTERM with the print stuck on ${name}: ended in ${seconds.toFixed(2)} s`);
      assert.deepEqual(terminal.filter(running), [], `still running ${seconds} s after SIGTERM`);
    } finally {
      await run.close();
      await printer.stop();
    }
  });
}
