// The virtual ESC/POS printer, on a loopback address of its own so that it never meets another
// listener on port 9100. It writes each cut page as a PNG and one JSON line per page.
import { execFile } from 'node:child_process';
import { connect } from 'node:net';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';

import { virtual_printer_binary } from './paths.mjs';
import { start_process } from './process.mjs';

const run = promisify(execFile);

/** The virtual printer's control port, on its own host. */
const control_port = 9101;

export async function start_printer(out_dir, log_path) {
  if (!existsSync(virtual_printer_binary)) {
    throw new Error(`virtual printer not built: ${virtual_printer_binary} (run scripts/build)`);
  }
  mkdirSync(out_dir, { recursive: true });
  const host = random_loopback_host();
  const service = await start_process({
    name: 'virtual printer',
    command: virtual_printer_binary,
    args: ['--host', host, '--port', '9100', '--out', out_dir, '--control-port', `${control_port}`],
    ready: /listening on \S+/,
    log_path,
  });
  return {
    host,
    ...page_log(out_dir),
    /**
     * Tells the printer how to be: "state ready|paper-low|paper-out|cover-open|offline|silent",
     * "paper-out-after N", "paper-end drop|hold" (when the paper runs out mid-job: lose each
     * page, or stop taking bytes until "state ready") or "page-ms MS" (time to print each page).
     */
    control: (line) => control_request(host, line),
    stop: () => service.stop(),
  };
}

/**
 * The virtual printer as a USB printer: a raw pseudo-terminal that `link_path` (a fake
 * <dev>/usb/lpN) points at. Same pages as the network printer; `device` is the terminal's path.
 * With `control`, it takes control lines as the network printer does, on a loopback address of
 * its own (`host`); a power loss gives it a new terminal, which the link then points at.
 */
export async function start_device_printer(out_dir, log_path, link_path, { control = false } = {}) {
  if (!existsSync(virtual_printer_binary)) {
    throw new Error(`virtual printer not built: ${virtual_printer_binary} (run scripts/build)`);
  }
  mkdirSync(out_dir, { recursive: true });
  const host = control ? random_loopback_host() : null;
  const service = await start_process({
    name: 'virtual USB printer',
    command: virtual_printer_binary,
    args: [
      '--device',
      '--link',
      link_path,
      '--out',
      out_dir,
      ...(control
        ? ['--host', host, '--control-port', `${control_port}`]
        : ['--control-port', '0']),
    ],
    ready: /device (\S+)/,
    log_path,
  });
  return {
    device: service.ready_match[1],
    ...page_log(out_dir),
    ...(control ? { host, control: (line) => control_request(host, line) } : {}),
    stop: () => service.stop(),
  };
}

/** The pages a virtual printer wrote to `out_dir`, read back from its page log. */
function page_log(out_dir) {
  const log_file = join(out_dir, 'pages.jsonl');
  const pages = () =>
    existsSync(log_file)
      ? readFileSync(log_file, 'utf8')
          .split('\n')
          // the last piece is empty, or a line still being written
          .slice(0, -1)
          .filter((line) => line.trim() !== '')
          .map((line) => {
            const page = JSON.parse(line);
            return { ...page, png: join(out_dir, page.file) };
          })
      : [];
  return {
    out_dir,
    /** Pages printed so far, each with `png`, the path of its picture. */
    pages,
    /**
     * Waits until `count` pages have been printed after the first `since` pages (take `since`
     * from pages().length before printing) and returns those pages.
     */
    async wait_for_pages(count, { since = 0, timeout_ms = 15000 } = {}) {
      const deadline = Date.now() + timeout_ms;
      for (;;) {
        const printed = pages().slice(since);
        if (printed.length >= count) return printed;
        if (Date.now() > deadline) {
          throw new Error(`printer has ${printed.length} new page(s), expected ${count}`);
        }
        await sleep(100);
      }
    },
  };
}

/** One line to the printer's control port; resolves with its answer, rejects unless "ok". */
function control_request(host, line) {
  return new Promise((resolve, reject) => {
    const socket = connect({ host, port: control_port });
    let answer = '';
    socket.setEncoding('utf8');
    socket.on('connect', () => socket.write(`${line}\n`));
    socket.on('data', (chunk) => (answer += chunk));
    socket.on('error', reject);
    socket.on('close', () =>
      answer.trim() === 'ok'
        ? resolve()
        : reject(new Error(`virtual printer: ${line} -> ${answer.trim()}`)),
    );
  });
}

/** Pages with a picture printed after the first `since`: a page cut short leaves only its log line. */
export const printed_pages = (printer, since) =>
  printer
    .pages()
    .slice(since)
    .filter((page) => page.images > 0);

/** The first `count` pages with a picture after the first `since`, once printed. */
export async function wait_for_printed_pages(printer, since, count, timeout_ms) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    const pages = printed_pages(printer, since);
    if (pages.length >= count) return pages;
    if (Date.now() > deadline)
      throw new Error(`${pages.length} page(s) printed, ${count} expected`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** The texts of the QR codes zbarimg finds in a picture (empty when none is readable). */
export async function decode_qr_codes(png_path) {
  try {
    const { stdout } = await run('zbarimg', [
      '--raw',
      '-q',
      '-Sdisable',
      '-Sqrcode.enable',
      png_path,
    ]);
    return stdout.split('\n').filter((line) => line !== '');
  } catch (error) {
    if (error.code === 4) return []; // zbarimg: nothing found
    throw error;
  }
}

// Anywhere in 127.0.0.0/8 is loopback; a random host part keeps parallel runs apart.
function random_loopback_host() {
  return `127.${1 + rand(254)}.${1 + rand(254)}.${2 + rand(252)}`;
}

function rand(n) {
  return Math.floor(Math.random() * n);
}

/** The drawer pulses the virtual printer received, pages or not (its drawer.log). */
export function drawer_pulses(printer) {
  const log = join(printer.out_dir, 'drawer.log');
  return existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : [];
}
