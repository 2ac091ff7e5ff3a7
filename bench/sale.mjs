// Sale benchmark: the real terminal sells 10 tickets in cash against the sandbox service and
// prints them on the virtual printer. For each run it measures the time from pressing
// "Confirmar" in the cash dialog to the last printed page, and how it splits:
//   service  the order request as the page's resource timing saw it (preflight included),
//   page     the rest of the time before the page asks the host to print (payment listener,
//            registration outcome, sale result view, print job),
//   print    from the print command to the last page written by the printer.
// Prints figures, asserts nothing. Run through bench/sale.sh.
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { launch_app, settings_file } from "../tests/e2e/harness/app.mjs";
import {
  accounts,
  choose_event,
  log_in,
} from "../tests/e2e/harness/journeys.mjs";
import { start_printer } from "../tests/e2e/harness/printer.mjs";
import {
  open_sale_screen,
  press_in,
  seed_printer,
  wait_for_labelled_text,
} from "../tests/e2e/harness/sales.mjs";
import { sandbox_dir } from "../tests/e2e/harness/paths.mjs";
import { start_process } from "../tests/e2e/harness/process.mjs";
import {
  click_button,
  click_text,
  wait_for_text,
} from "../tests/e2e/harness/ui.mjs";

const runs = Number(process.env.RUNS ?? 5);
// A build made for another service port (PDV_SERVICE_URL) can run beside the end-to-end tests.
const sandbox_port = process.env.PDV_SANDBOX_PORT ?? "4010";
const tickets = 10;

// Times the print command in the page: the bridge's handler is wrapped so the moment the page
// asks for "print" and the moment the host answers are kept.
const instrument = `
  const handler = window.webkit.messageHandlers.pdv;
  if (!window.__benchWrapped) {
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      const now = () => performance.timeOrigin + performance.now();
      if (message && message.cmd === 'print') window.__printAsked = now();
      const answer = post(message);
      if (message && message.cmd === 'print') answer.finally(() => (window.__printAnswered = now()));
      return answer;
    };
    window.__benchWrapped = handler.postMessage !== post;
  }
  window.__printAsked = null;
  window.__printAnswered = null;
  // When the registration view and the result view first show.
  window.__shown = {};
  const watch = new MutationObserver(() => {
    const text = document.body.innerText;
    const at = performance.timeOrigin + performance.now();
    if (!window.__shown.registering && text.includes('Registrando pedido...')) window.__shown.registering = at;
    if (!window.__shown.result && text.includes('Venda finalizada com sucesso!')) {
      window.__shown.result = at;
      watch.disconnect();
    }
  });
  watch.observe(document.body, { subtree: true, childList: true, characterData: true });
  performance.clearResourceTimings();
  return window.__benchWrapped;
`;

const press_confirm = `
  const dialog = [...document.querySelectorAll('[role="dialog"]')]
    .find((d) => d.textContent.includes('Pagamento em dinheiro'));
  const button = dialog && [...dialog.querySelectorAll('button')]
    .find((b) => b.textContent.trim() === 'Confirmar');
  if (!button) return null;
  const pressed = performance.timeOrigin + performance.now();
  button.click();
  return pressed;
`;

const page_times = `
  const order = performance.getEntriesByType('resource')
    .filter((e) => /\\/pedidos$/.test(new URL(e.name).pathname))
    .pop();
  return {
    order_start: order ? performance.timeOrigin + order.startTime : null,
    order_end: order ? performance.timeOrigin + order.responseEnd : null,
    print_asked: window.__printAsked,
    print_answered: window.__printAnswered,
    registering: window.__shown.registering ?? null,
    result: window.__shown.result ?? null,
  };
`;

async function start_sandbox_on(port, log_path) {
  const service = await start_process({
    name: "sandbox service",
    command: "npm",
    args: ["start", "--silent"],
    cwd: sandbox_dir,
    env: { HOST: "127.0.0.1", PORT: port },
    ready: /sandbox service listening on (http:\/\/\S+)/,
    log_path,
    timeout_ms: 30000,
  });
  const origin = service.ready_match[1].replace(/\/$/, "");
  return {
    origin,
    async reset() {
      const answer = await fetch(`${origin}/__admin/reset`, { method: "POST" });
      if (!answer.ok)
        throw new Error(`sandbox reset answered ${answer.status}`);
    },
    stop: () => service.stop(),
  };
}

function median(values) {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const fmt = (v) => (Number.isFinite(v) ? v.toFixed(0).padStart(7) : "      -");

const scratch = mkdtempSync(join(tmpdir(), "pdv-bench-sale-"));
const sandbox = await start_sandbox_on(
  sandbox_port,
  join(scratch, "sandbox.log"),
);
const printer = await start_printer(
  join(scratch, "printer"),
  join(scratch, "printer.log"),
);
const results = [];
try {
  console.log(
    `load average before: ${(await import("node:os"))
      .loadavg()
      .map((l) => l.toFixed(2))
      .join(" ")}`,
  );
  console.log(
    `${tickets}-ticket cash sale, ${runs} runs; times in ms from "Confirmar"`,
  );
  console.log(
    "run    total  service     page    print  (print answered)   page: to request, response to result view, result view to print",
  );
  for (let run = 1; run <= runs; run += 1) {
    await sandbox.reset();
    const data_home = join(scratch, `run-${run}`);
    seed_printer(settings_file(data_home), printer.host);
    const app = await launch_app({
      data_home,
      log_path: join(scratch, `app-${run}.log`),
    });
    const { driver } = app;
    try {
      await log_in(driver, accounts.box_office);
      await choose_event(driver, "Festival de Verão");
      await click_text(driver, "Ingressos");
      await wait_for_text(driver, "Registre a venda de ingressos");
      await open_sale_screen(driver, "tickets");
      await click_text(driver, "Pista");
      await press_in(driver, "Inteira", "Aumentar", tickets);
      await wait_for_labelled_text(driver, "Pista", `${tickets}x Inteira`);
      await click_button(driver, "Pagamento");
      await click_button(driver, "Dinheiro");
      await wait_for_text(driver, "Valor do troco");
      if (!(await driver.executeScript(instrument))) {
        console.log(
          "(the bridge handler could not be wrapped: no page/print split)",
        );
      }
      const since = printer.pages().length;
      const pressed = await driver.executeScript(press_confirm);
      if (pressed === null)
        throw new Error('no "Confirmar" in the cash dialog');
      // Poll often: the last page's own file time is what counts, not when we noticed it.
      let pages = [];
      const deadline = Date.now() + 60000;
      while ((pages = printer.pages().slice(since)).length < tickets) {
        if (Date.now() > deadline)
          throw new Error(`only ${pages.length} pages printed`);
        await sleep(10);
      }
      const last_page = Math.max(
        ...pages.map((page) => statSync(page.png).mtimeMs),
      );
      await wait_for_text(driver, "Venda finalizada com sucesso!");
      const t = await driver.executeScript(page_times);
      const total = last_page - pressed;
      const service = t.order_end - t.order_start;
      const page = t.print_asked - pressed - service;
      const print = last_page - t.print_asked;
      const answered = t.print_answered - t.print_asked;
      // the page's share, step by step
      const to_request = t.order_start - pressed;
      const to_result = t.result - t.order_end;
      const to_print = t.print_asked - t.result;
      results.push({
        total,
        service,
        page,
        print,
        answered,
        to_request,
        to_result,
        to_print,
      });
      console.log(
        `${String(run).padEnd(3)} ${fmt(total)}  ${fmt(service)}  ${fmt(page)}  ${fmt(print)}  (${fmt(answered).trim()})` +
          `   ${fmt(to_request)} ${fmt(to_result)} ${fmt(to_print)}`,
      );
    } finally {
      await app.close();
    }
  }
  const m = (key) => median(results.map((r) => r[key]));
  console.log(
    `median ${fmt(m("total"))}  ${fmt(m("service"))}  ${fmt(m("page"))}  ${fmt(m("print"))}  (${fmt(m("answered")).trim()})` +
      `   ${fmt(m("to_request"))} ${fmt(m("to_result"))} ${fmt(m("to_print"))}`,
  );
} finally {
  await printer.stop();
  await sandbox.stop();
  rmSync(scratch, { recursive: true, force: true });
}
