// Sale benchmark: the real terminal sells 10 tickets in cash against the sandbox service and
// prints them on the virtual printer. For each run it measures the time from pressing
// "Confirmar" in the cash dialog to the first and to the last page complete at the printer, and
// how it splits:
//   service  the order request as the page's resource timing saw it (preflight included),
//   page     the rest of the time before the page asks the host to print, itself split into
//            "Confirmar" to the request, the order's answer to the result view, and the result
//            view to the print command,
//   print    from the print command to the last page complete at the printer.
// Page times are read on the page's monotonic clock (performance.now()) and placed on the wall
// clock, which the printer's page times use, through one offset taken when "Confirmar" is
// pressed; every split is therefore measured on one clock.
// After the order's answer the page's main thread is watched by a 2 ms timer: "busy" is the sum
// of the timer's delays beyond 8 ms before the result view showed (the main thread ran
// something else: script, or a rendering update, which timers wait for), and the host commands
// the page sent meanwhile are counted. With SHOW_DISPATCHES=1 each run also prints the page's
// store dispatches (their own time and the time to the next task, which holds the renders they
// cause), its frames and the main thread's late stretches: where the page's time goes.
// Prints figures, asserts nothing. Run through bench/sale.sh.
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { launch_app, settings_file } from "../tests/e2e/harness/app.mjs";
import { accounts, choose_event, log_in } from "../tests/e2e/harness/journeys.mjs";
import { start_printer } from "../tests/e2e/harness/printer.mjs";
import {
  open_sale_screen,
  press_in,
  seed_printer,
  wait_for_labelled_text,
} from "../tests/e2e/harness/sales.mjs";
import { start_sandbox } from "../tests/e2e/harness/sandbox.mjs";
import { click_button, click_text, wait_for_text } from "../tests/e2e/harness/ui.mjs";

const runs = Number(process.env.RUNS ?? 5);
const tickets = 10;

// Times the page's host commands (the print command above all): the bridge's handler is wrapped
// so the moment the page asks and the moment the host answers are kept. The handler object is
// held by the page so the wrapper stays on it.
const instrument = `
  const handler = (window.__benchHandler = window.webkit.messageHandlers.pdv);
  if (!window.__benchWrapped) {
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      const entry = { cmd: message && message.cmd, asked: performance.now(), answered: null };
      window.__benchCalls.push(entry);
      const answer = post(message);
      answer.finally(() => (entry.answered = performance.now()));
      return answer;
    };
    window.__benchWrapped = handler.postMessage !== post;
  }
  window.__benchCalls = [];
  // Every dispatch of the page's store, timed by the store itself from now on.
  window.__pdvDispatchTimings = [];
  // When the registration view and the result view first show.
  window.__shown = {};
  const watch = new MutationObserver(() => {
    const text = document.body.textContent;
    if (!window.__shown.registering && text.includes('Registrando pedido...')) window.__shown.registering = performance.now();
    if (!window.__shown.result && text.includes('Venda finalizada com sucesso!')) {
      window.__shown.result = performance.now();
      watch.disconnect();
    }
  });
  watch.observe(document.body, { subtree: true, childList: true, characterData: true });
  // The main thread's delays: a 2 ms timer notes how late each of its ticks came.
  window.__ticks = [];
  let last = performance.now();
  clearInterval(window.__tickTimer);
  window.__tickTimer = setInterval(() => {
    const now = performance.now();
    if (now - last > 8) window.__ticks.push([last, now]);
    last = now;
  }, 2);
  // The page's frames: a rendering update that takes long shows as a gap between two.
  window.__frames = [];
  const frame = () => {
    window.__frames.push(performance.now());
    if (window.__frames.length < 400) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  performance.clearResourceTimings();
  return window.__benchWrapped;
`;

// Presses "Confirmar" and answers the moment on both clocks.
const press_confirm = `
  const dialog = [...document.querySelectorAll('[role="dialog"]')]
    .find((d) => d.textContent.includes('Pagamento em dinheiro'));
  const button = dialog && [...dialog.querySelectorAll('button')]
    .find((b) => b.textContent.trim() === 'Confirmar');
  if (!button) return null;
  const pressed = performance.now();
  const wall = Date.now();
  button.click();
  return { pressed, offset: wall - pressed };
`;

const page_times = `
  clearInterval(window.__tickTimer);
  const order = performance.getEntriesByType('resource')
    .filter((e) => /\\/pedidos$/.test(new URL(e.name).pathname))
    .pop();
  const print = window.__benchCalls.find((c) => c.cmd === 'print');
  return {
    order_start: order ? order.startTime : null,
    order_end: order ? order.responseEnd : null,
    print_asked: print ? print.asked : null,
    print_answered: print ? print.answered : null,
    registering: window.__shown.registering ?? null,
    result: window.__shown.result ?? null,
    calls: window.__benchCalls.map((c) => [c.cmd, c.asked, c.answered]),
    frames: window.__frames,
    dispatches: (window.__pdvDispatchTimings ?? []).map((d) => [d.type, d.start, d.end, d.nextTask]),
    ticks: window.__ticks,
  };
`;

function median(values) {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const fmt = (v) => (Number.isFinite(v) ? v.toFixed(0).padStart(6) : "     -");
const load = () => loadavg().map((l) => l.toFixed(2)).join(" ");

/** The main thread's busy time (ms) and the host commands between `from` and `to` (page clock). */
function between(t, from, to) {
  let busy = 0;
  for (const [before, after] of t.ticks) {
    const lo = Math.max(before, from);
    const hi = Math.min(after, to);
    if (hi > lo) busy += hi - lo;
  }
  const calls = t.calls.filter(([, asked]) => asked >= from && asked <= to).map(([cmd]) => cmd);
  // Dispatches in the window, with their own time and the time to the next task (renders).
  const dispatches = t.dispatches
    .filter(([, start]) => start >= from && start <= to)
    .map(([type, start, end, next]) => `${type} ${(end - start).toFixed(0)}+${(next - end).toFixed(0)}`);
  return { busy, calls, dispatches };
}

const scratch = mkdtempSync(join(tmpdir(), "pdv-bench-sale-"));
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const printer = await start_printer(join(scratch, "printer"), join(scratch, "printer.log"));
const results = [];
try {
  console.log(`load average before: ${load()}`);
  console.log(`${tickets}-ticket cash sale, ${runs} runs; times in ms from "Confirmar"`);
  console.log(
    "run    first   last  service   page  print (answered) | page: to request, answer to result view (busy), result view to print",
  );
  for (let run = 1; run <= runs; run += 1) {
    await sandbox.reset();
    const data_home = join(scratch, `run-${run}`);
    seed_printer(settings_file(data_home), printer.host);
    const app = await launch_app({ data_home, log_path: join(scratch, `app-${run}.log`) });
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
        console.log("(the bridge handler could not be wrapped: no page/print split)");
      }
      const since = printer.pages().length;
      const confirm = await driver.executeScript(press_confirm);
      if (confirm === null) throw new Error('no "Confirmar" in the cash dialog');
      // Poll often: the pages' own times are what counts, not when we noticed them.
      let pages = [];
      const deadline = Date.now() + 60000;
      while ((pages = printer.pages().slice(since)).length < tickets) {
        if (Date.now() > deadline) throw new Error(`only ${pages.length} pages printed`);
        await sleep(10);
      }
      // When each page was complete at the printer (older printers: the picture's file time).
      const done = pages.map((page) => page.done_at_ms ?? statSync(page.png).mtimeMs);
      await wait_for_text(driver, "Venda finalizada com sucesso!");
      // The print command answers after the printer confirmed the job (the after-job status),
      // which can come after its last page: its answer time is read once it is there.
      const print_done = `const p = window.__benchCalls.find((c) => c.cmd === 'print'); return !p || p.answered !== null;`;
      while (!(await driver.executeScript(print_done))) {
        if (Date.now() > deadline) throw new Error("the print command never answered");
        await sleep(10);
      }
      const t = await driver.executeScript(page_times);
      const wall = (page_ms) => page_ms + confirm.offset;
      const pressed = wall(confirm.pressed);
      const first = Math.min(...done) - pressed;
      const last = Math.max(...done) - pressed;
      const service = t.order_end - t.order_start;
      const page = t.print_asked - confirm.pressed - service;
      const print = Math.max(...done) - wall(t.print_asked);
      const answered = t.print_answered - t.print_asked;
      // the page's share, step by step
      const to_request = t.order_start - confirm.pressed;
      const to_result = t.result - t.order_end;
      const to_print = t.print_asked - t.result;
      const after_answer = t.print_asked - t.order_end;
      const { busy, calls } = between(t, t.order_end, t.result);
      results.push({ first, last, service, page, print, answered, to_request, to_result, to_print, after_answer, busy });
      console.log(
        `${String(run).padEnd(4)} ${fmt(first)} ${fmt(last)}   ${fmt(service)} ${fmt(page)} ${fmt(print)}   (${fmt(answered).trim()})  |` +
          `  ${fmt(to_request)} ${fmt(to_result)} (${fmt(busy).trim()}) ${fmt(to_print)}` +
          `   host commands before the result view: ${calls.length ? calls.join(" ") : "none"}`,
      );
      if (process.env.SHOW_DISPATCHES) {
        const rel = (v) => (v - confirm.pressed).toFixed(0);
        console.log(`     order ${rel(t.order_start)}..${rel(t.order_end)}, result view ${rel(t.result)}, print ${rel(t.print_asked)}`);
        console.log(`     frames: ${t.frames.filter((f) => f <= t.print_asked).map(rel).join(" ")}`);
        console.log(`     main thread late by more than 8 ms: ${t.ticks.filter(([, b]) => b <= t.print_asked).map(([a, b]) => `${rel(a)}..${rel(b)}`).join(" ")}`);
      }
      if (process.env.SHOW_DISPATCHES) console.log(`     dispatches from "Confirmar" to the print command (own ms + ms to the next task): ${between(t, confirm.pressed, t.print_asked).dispatches.join(", ")}`);
    } finally {
      await app.close();
    }
  }
  const m = (key) => median(results.map((r) => r[key]));
  console.log(
    `median ${fmt(m("first"))} ${fmt(m("last"))}   ${fmt(m("service"))} ${fmt(m("page"))} ${fmt(m("print"))}   (${fmt(m("answered")).trim()})  |` +
      `  ${fmt(m("to_request"))} ${fmt(m("to_result"))} (${fmt(m("busy")).trim()}) ${fmt(m("to_print"))}`,
  );
  console.log(`page's share after the order's answer (answer to print command), median: ${fmt(m("after_answer")).trim()} ms`);
  console.log(`load average after: ${load()}`);
} finally {
  await printer.stop();
  await sandbox.stop();
  rmSync(scratch, { recursive: true, force: true });
}
