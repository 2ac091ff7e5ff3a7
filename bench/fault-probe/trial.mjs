// One trial: a sale at the bar under one fault, then the terminal is let to resolve it (started
// again after a kill, logged in, its 20 s round waited for or "Verificar" pressed) and the
// operator prints what it offers; then the sandbox's orders, the ledger and the pages printed
// are compared.
import { mkdtempSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { sandbox_admin } from "../../tests/e2e/harness/saleResult.mjs";
import { sandbox_orders } from "../../tests/e2e/harness/sales.mjs";
import { text_shown } from "../../tests/e2e/harness/ui.mjs";
import { lock_ledger, start_jamming_printer, start_usb_printer } from "./faults.mjs";
import {
  FIRST_PAGE_LABEL,
  JOURNAL_FAILURE,
  NOT_REGISTERED,
  PRINT_FAILED,
  SALE_DONE,
  SAME_CART,
  UNKNOWN_OUTCOME,
  UNPRINTED_NOTICE,
  buttons,
  close_detail,
  offer_on_screen,
  fill_cart,
  first_shown,
  log_in_if_asked,
  new_sale,
  open_bar,
  open_day_sale,
  open_day_sales,
  pay_cash,
  press,
  print_offer,
  shown_of,
  start_payment,
  wait_print_outcome,
} from "./operator.mjs";
import {
  count_trial,
  first_missing_page,
  is_offered,
  offer_repeats_of,
  read_pages,
  sale_entries,
  service_view,
} from "./tally.mjs";
import { trial_terminal } from "./terminal.mjs";

/** Milliseconds the virtual printer takes per page, so that a kill can land mid-job. */
export const PAGE_MS = 200;
/** How long the jamming printer holds its first page (the terminal's stall bound is 10 s). */
const JAM_MS = 20000;
/** Longer than the terminal's round of unconfirmed registrations (20 s). */
const RESOLVE_WAIT_MS = 30000;
/**
 * What a printer that loses its power had taken and not printed: its read-ahead (about a
 * voucher page and a half) besides what waits in the socket or the terminal's buffers.
 */
const INPUT_BUFFER = 65536;

async function until(condition, timeout_ms, step_ms = 100) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    if (await condition()) return true;
    if (Date.now() > deadline) return false;
    await sleep(step_ms);
  }
}

/** Waits until no new page came out for `quiet_ms` (pages still in the printer's buffer). */
async function pages_settled(printers, quiet_ms = 1500, timeout_ms = 60000) {
  const count = () => printers.reduce((total, p) => total + p.pages().length, 0);
  let last = count();
  let since = Date.now();
  const deadline = Date.now() + timeout_ms;
  while (Date.now() - since < quiet_ms && Date.now() < deadline) {
    await sleep(200);
    const now = count();
    if (now !== last) [last, since] = [now, Date.now()];
  }
}

export async function run_trial(services, trial) {
  const { sandbox, printer, scratch } = services;
  const admin = sandbox_admin(sandbox);
  const notes = [];
  const note = (text) => notes.push(text);
  await sandbox.reset();
  await printer.control("state ready");
  await printer.control(`page-ms ${PAGE_MS}`);
  const losing_power = trial.kind === "printer-power-loss" || trial.kind === "usb-power-loss";
  await printer.control(`input-buffer ${trial.kind === "printer-power-loss" ? INPUT_BUFFER : 0}`);
  await printer.control(`confirms ${trial.model === "elgin-i9" ? "off" : "on"}`);

  const jam =
    trial.kind === "printer-stalled" ? await start_jamming_printer(scratch, JAM_MS) : null;
  const usb =
    trial.kind === "usb-power-loss" ? await start_usb_printer(scratch, trial.model) : null;
  if (usb) {
    await usb.control(`page-ms ${PAGE_MS}`);
    await usb.control(`input-buffer ${INPUT_BUFFER}`);
    await usb.control(`confirms ${trial.model === "elgin-i9" ? "off" : "on"}`);
  }
  const other = jam ?? usb;
  const printers = other ? [printer, other] : [printer];
  const since = printer.pages().length;
  const trial_pages = () => [...printer.pages().slice(since), ...(other ? other.pages() : [])];
  // the printer the terminal prints to: the one losing power, when it is the trial's fault
  const target = usb ?? (losing_power ? printer : null);
  const term = new trial_terminal(mkdtempSync(join(scratch, `trial-${trial.index}-`)), {
    host: (jam ?? printer).host,
    members: usb ? usb.members : trial.model ? { model: trial.model } : {},
    env: usb ? usb.env : {},
  });
  const ledger = () => sale_entries(term.data_home);
  let ledger_locked = false;
  const set_ledger_lock = async (locked) => {
    await lock_ledger(term.data_home, locked);
    ledger_locked = locked;
  };
  const ctx = {
    ...{
      trial,
      term,
      admin,
      sandbox,
      printer,
      printers,
      jam,
      target,
      note,
      ledger,
      set_ledger_lock,
      trial_pages,
    },
    // per order: pages the terminal's offers would have printed again, had the operator not
    // looked (the same offer may be seen in the result view and again in "Vendas do dia")
    offer_repeats: new Map(),
  };

  let error = null;
  try {
    let driver = await term.launch();
    await open_bar(driver);
    await fill_cart(driver, trial.waters);
    await sale_under_fault(ctx);
    if (ledger_locked) await set_ledger_lock(false);
    await pages_settled(printers);
    if (!term.running) {
      driver = await term.launch();
      await log_in_if_asked(driver);
      const notice = await first_shown(driver, [UNPRINTED_NOTICE], 8000);
      note(notice ? "notice after restart" : "no notice after restart");
    }
    await resolve_and_print(ctx);
  } catch (failure) {
    error = failure?.message ?? String(failure);
    note(`probe error: ${error.split("\n")[0]}`);
  } finally {
    if (ledger_locked) await set_ledger_lock(false).catch(() => {});
  }
  try {
    if (jam) await jam_cleared(jam);
    await pages_settled(printers);
    const figures = count_trial({
      service: await service_view(sandbox),
      entries: ledger(),
      read: await read_pages(trial_pages()),
      offer_repeats: [...ctx.offer_repeats.values()].reduce((total, n) => total + n, 0),
    });
    return { trial, figures, notes, error, dir: term.dir };
  } finally {
    await term.close();
    await other?.stop();
    if (losing_power) {
      await printer.control("input-buffer 0");
      await printer.control("confirms on");
    }
  }
}

/**
 * Once the jammed page came out, the printer goes on with what it holds. Every cut it reads
 * before the control line that ends the jam holds it once more, so it is over only when no page
 * came for a whole jam.
 */
async function jam_cleared(jam) {
  await until(() => jam.pages().length > 0, JAM_MS + 10000, 200);
  await pages_settled([jam], JAM_MS + 2000, 4 * JAM_MS);
}

/** The sale from "Pagamento" on, under the trial's fault; may leave the terminal killed. */
async function sale_under_fault(ctx) {
  const { trial, term, admin, printer, note } = ctx;
  const driver = term.driver;
  const kind = trial.kind;
  if (trial.late_ms)
    await admin.add_fault({
      path: "/pedidos",
      method: "POST",
      kind: "late",
      delayMs: trial.late_ms,
    });
  if (kind === "lost-answer")
    await admin.add_fault({ path: "/pedidos", method: "POST", kind: "drop_after" });
  if (kind === "null-answer")
    await admin.add_fault({
      path: "/pedidos",
      method: "POST",
      kind: "status",
      status: 200,
      body: trial.body,
    });
  if (kind === "paper-out") await printer.control(`paper-out-after ${trial.paper_out_after}`);
  if (kind === "printer-silent") await printer.control("state silent");
  if (kind === "journal-read-only") await ctx.set_ledger_lock(true);

  if ((await start_payment(driver, trial.waters)) !== "methods")
    note("earlier attempt shown on a fresh terminal");
  const confirmed_at = await pay_cash(driver);

  if (kind.startsWith("kill-")) return await kill_during_sale(ctx, confirmed_at);
  if (kind.startsWith("lost-answer")) return await give_up_and_sell_again(ctx);
  if (kind === "null-answer") return await after_null_answer(ctx);
  if (kind === "journal-read-only") return await after_read_only_ledger(ctx);
  if (kind === "journal-read-only-during") return await read_only_during_sale(ctx);
  if (kind.endsWith("power-loss")) return await power_loss_while_printing(ctx);
  // paper out, a silent or a jammed printer: the sale registers, its print meets the fault
  await wait_sale_done(ctx);
  if (ctx.jam) setTimeout(() => void ctx.jam.release(), 3000);
  await finish_print(ctx, async (attempt) => {
    if (kind === "paper-out" || kind === "printer-silent") await printer.control("state ready");
    // cleared: the jammed page comes out, then whatever the printer holds
    if (ctx.jam && (!trial.retry_while_jammed || attempt > 0)) await jam_cleared(ctx.jam);
  });
}

async function wait_sale_done({ term, note }) {
  const seen = await first_shown(term.driver, [SALE_DONE, NOT_REGISTERED], 40000);
  if (seen !== SALE_DONE) note(`after confirm: ${seen ?? "nothing"}`);
  return seen;
}

/**
 * The print of the sale result view to its end: on a failure the operator mends the printer
 * (`mend`), waits until it is quiet, looks at the paper and takes the terminal's offer from the
 * first page missing; then "Nova venda".
 */
async function finish_print(ctx, mend = async (_attempt) => {}) {
  const { term, note, printers } = ctx;
  const driver = term.driver;
  for (let attempt = 0; attempt < 3; attempt += 1) {
    const result = await wait_print_outcome(driver, 70000);
    note(`print: ${result.outcome}${result.text ? ` (${result.text.slice(0, 160)})` : ""}`);
    if (result.outcome !== "failed" && result.outcome !== "not-printed") break;
    await mend(attempt);
    await pages_settled(printers, 3000, 90000);
    const order = await newest_order(ctx);
    const missing = order ? first_missing_page(order, await read_pages(ctx.trial_pages())) : null;
    await weigh_offer(ctx, order, missing);
    const pressed = await print_offer(driver, missing);
    note(`operator, first page missing ${missing}: ${pressed ?? "nothing pressed"}`);
    if (!pressed) break;
    await sleep(500);
  }
  await pages_settled(printers);
  if (!(await new_sale(driver))) note("Nova venda refused");
}

async function newest_order(ctx) {
  const orders = (await sandbox_orders(ctx.sandbox)).map((item) => item.order ?? item);
  return orders[orders.length - 1] ?? null;
}

/**
 * The pages the terminal's own offer would print a second time, had the operator taken it
 * without looking at the paper (a chooser leaves that to the operator).
 */
async function weigh_offer(ctx, order, missing) {
  const { chooser, offer } = await offer_on_screen(ctx.term.driver);
  if (chooser || !offer || !order) return;
  const repeats = offer_repeats_of(offer, order, missing);
  if (repeats > 0) ctx.note(`offer "${offer}" would print ${repeats} page(s) already out`);
  ctx.offer_repeats.set(order.id, Math.max(repeats, ctx.offer_repeats.get(order.id) ?? 0));
}

async function kill_during_sale(ctx, confirmed_at) {
  const { trial, term, note, sandbox } = ctx;
  const pages_out = () => ctx.trial_pages().length;
  if (trial.kind === "kill-answer-late") {
    const made = await until(async () => (await sandbox_orders(sandbox)).length > 0, 10000);
    if (!made) note("no order before the kill");
  } else if (trial.kind.startsWith("kill-printing")) {
    const target = trial.kill_at_page;
    const reached =
      target === 0
        ? await until(() => text_shown(term.driver, SALE_DONE), 30000, 50)
        : await until(() => pages_out() >= target, 30000, 20);
    if (!reached) note(`page ${target} never reached before the kill`);
  } else if (trial.kind === "kill-end") {
    if (!(await until(() => pages_out() >= trial.waters, 40000, 20)))
      note("the last page never came");
  }
  await sleep(trial.kill_after_ms);
  note(`killed ${Date.now() - confirmed_at} ms after confirm, ${pages_out()} page(s) out`);
  await term.kill();
}

/** "Cancelar venda" → "Sim, cancelar" after the lost answer, then the same cart sold again. */
async function give_up_and_sell_again(ctx) {
  const { term, note } = ctx;
  const driver = term.driver;
  if ((await wait_sale_done(ctx)) !== NOT_REGISTERED) return await finish_print(ctx);
  if (!(await text_shown(driver, UNKNOWN_OUTCOME))) note("no unknown-outcome warning");
  await cancel_sale(driver);
  await sell_same_cart_again(ctx);
}

async function cancel_sale(driver) {
  await press(driver, "Cancelar venda");
  await press(driver, "Sim, cancelar");
}

/**
 * "Pagamento" on the same cart: an earlier attempt shown is printed ("Imprimir") or checked
 * ("Verificar", up to three times) before "Vender mesmo assim"; otherwise cash again.
 */
async function sell_same_cart_again(ctx) {
  const { trial, term, note } = ctx;
  const driver = term.driver;
  let shown = await start_payment(driver, trial.waters);
  note(`same cart again: ${shown}`);
  for (let check = 0; shown === "same-cart" && check < 4; check += 1) {
    const texts = (await buttons(driver)).filter((b) => b.enabled).map((b) => b.text);
    if (texts.includes("Imprimir")) {
      await press(driver, "Imprimir");
      note("printed the attempt found paid");
      await first_shown(driver, [SALE_DONE], 30000);
      return await finish_print(ctx);
    }
    if (texts.includes("Verificar") && check < 3) {
      await press(driver, "Verificar");
      await sleep(2000);
      if (!(await text_shown(driver, SAME_CART))) shown = "gone";
      continue;
    }
    note("operator: Vender mesmo assim");
    await press(driver, "Vender mesmo assim");
    shown = "methods";
  }
  if (await text_shown(driver, SALE_DONE)) return await finish_print(ctx);
  if (!(await shown_of(driver, ["Dinheiro"])))
    await first_shown(driver, ["Resumo da Venda"], 10000);
  await pay_cash(driver);
  if ((await wait_sale_done(ctx)) === SALE_DONE) await finish_print(ctx);
}

/** A 200 without an order: the terminal should say it does not know; then retry or give up. */
async function after_null_answer(ctx) {
  const { trial, term, note } = ctx;
  const driver = term.driver;
  const seen = await wait_sale_done(ctx);
  if (seen === SALE_DONE) {
    note("finished without an order");
    return await finish_print(ctx);
  }
  if (seen !== NOT_REGISTERED) return;
  if (!(await text_shown(driver, UNKNOWN_OUTCOME))) note("no unknown-outcome warning");
  if (trial.then === "retry") {
    await press(driver, "Tentar novamente");
    if ((await wait_sale_done(ctx)) === SALE_DONE) await finish_print(ctx);
    return;
  }
  await cancel_sale(driver);
  await sell_same_cart_again(ctx);
}

/** The ledger could not be written before the sale: no order may leave; mend, then retry. */
async function after_read_only_ledger(ctx) {
  const { term, note } = ctx;
  const driver = term.driver;
  const seen = await wait_sale_done(ctx);
  note(`journal banner ${(await text_shown(driver, JOURNAL_FAILURE)) ? "shown" : "not shown"}`);
  await ctx.set_ledger_lock(false);
  if (seen === SALE_DONE) {
    note("sold without a ledger row");
    return await finish_print(ctx);
  }
  await until(async () => !(await text_shown(driver, JOURNAL_FAILURE)), 15000, 500);
  await press(driver, "Tentar novamente");
  if ((await wait_sale_done(ctx)) === SALE_DONE) await finish_print(ctx);
}

/**
 * The printer loses its power (every connection reset, or the device gone and back as a new
 * one; what it had taken and not printed is lost) 0–250 ms after page k came out (k = 0: as the
 * result view shows); it is back at once. The operator then takes the terminal's offer from the
 * first page missing on the paper.
 */
async function power_loss_while_printing(ctx) {
  const { trial, note, target } = ctx;
  if ((await wait_sale_done(ctx)) !== SALE_DONE) return;
  const target_page = trial.loss_at_page;
  const reached =
    target_page === 0 || (await until(() => ctx.trial_pages().length >= target_page, 30000, 20));
  if (!reached) note(`page ${target_page} never reached before the power loss`);
  await sleep(trial.loss_after_ms);
  await target.control("power-loss");
  note(`${trial.model}: power lost with ${ctx.trial_pages().length} page(s) out`);
  await finish_print(ctx);
}

/**
 * The ledger becomes read-only once the attempt is on disk (the answer is late): the sale in
 * hand goes on and prints; half the time the host is killed while it prints.
 */
async function read_only_during_sale(ctx) {
  const { trial, term, note, ledger } = ctx;
  const driver = term.driver;
  if (!(await until(() => ledger().some((e) => e.status === "registering"), 10000, 100)))
    note("no registering entry seen");
  await ctx.set_ledger_lock(true);
  const seen = await wait_sale_done(ctx);
  note(
    `journal banner ${(await first_shown(driver, [JOURNAL_FAILURE], 6000)) ? "shown" : "not shown"}`,
  );
  if (seen !== SALE_DONE) return;
  if (trial.kill_at_page !== null) {
    await until(() => ctx.trial_pages().length >= trial.kill_at_page, 30000, 20);
    note(`killed with ${ctx.trial_pages().length} page(s) out`);
    await term.kill();
    return;
  }
  await finish_print(ctx);
}

/**
 * After the sale: the terminal resolves what it does not know (by itself within its round, or
 * "Verificar"), then the operator opens "Vendas do dia" and prints every sale offered, from
 * the first page missing on the paper.
 */
async function resolve_and_print(ctx) {
  const { term, note, ledger, printers } = ctx;
  const driver = term.driver;
  const unresolved = () => ledger().some((e) => e.status === "registering");
  if (unresolved() && !(await until(() => !unresolved(), RESOLVE_WAIT_MS, 500))) {
    note("still registering after the round: Verificar");
    await open_day_sales(driver);
    for (
      let left = ledger().filter((e) => e.status === "registering").length;
      left > 0;
      left -= 1
    ) {
      await open_first_unconfirmed(driver);
      await press(driver, "Verificar").catch(() => note("no Verificar"));
      await sleep(2000);
      await close_detail(driver);
    }
  }
  const offered = ledger().filter(is_offered);
  if (offered.length === 0) return;
  note(
    `offered: ${offered.map((e) => `${e.numero} ${e.printState ?? "-"} ${e.pagesTaken ?? "-"}/${e.pagesTotal ?? "-"}`).join(", ")}`,
  );
  await open_day_sales(driver);
  for (const entry of offered) {
    await open_day_sale(driver, entry.numero);
    const orders = (await sandbox_orders(ctx.sandbox)).map((item) => item.order ?? item);
    const order = orders.find((o) => String(o.id) === String(entry.id));
    const missing = order ? first_missing_page(order, await read_pages(ctx.trial_pages())) : 1;
    const chooser = await text_shown(driver, FIRST_PAGE_LABEL);
    await weigh_offer(ctx, order, missing);
    const pressed = await print_offer(driver, missing);
    note(
      `sale ${entry.numero}: first page missing ${missing}${chooser ? " (chooser)" : ""}: ${pressed ?? "nothing pressed"}`,
    );
    if (pressed) {
      const done = await until(
        () => {
          const now = ledger().find((e) => String(e.id) === String(entry.id));
          return Boolean(now?.printedAt) || now?.printState === "failed";
        },
        60000,
        300,
      );
      if (!done) note(`sale ${entry.numero}: print did not end`);
      if (await text_shown(driver, PRINT_FAILED)) note(`sale ${entry.numero}: print failed`);
    }
    await pages_settled(printers);
    await close_detail(driver);
  }
}

/** An unconfirmed sale has no number yet: its row is found by its state. */
async function open_first_unconfirmed(driver) {
  await driver.executeScript(
    `const row = [...document.querySelectorAll('tbody tr')].find((tr) =>
       tr.textContent.includes('Registro não confirmado'));
     row?.click();`,
  );
  await first_shown(driver, ["Resumo do pedido"], 10000);
}
