// What a trial left behind, compared three ways: the orders at the sandbox, the terminal's
// sales ledger (read through the host, `pdv invoke ledger_day`) and the pages that came out of
// the printers (read by their QR codes). The rule: every paid order is printed once or offered
// for printing, and one payment makes one order.
import { ledger_entries } from "../../tests/e2e/harness/ledger.mjs";
import { decode_qr_codes } from "../../tests/e2e/harness/printer.mjs";
import { sandbox_orders } from "../../tests/e2e/harness/sales.mjs";

/** The account the probe sells under (the bar's login): the ledger keeps each login's sales. */
const ACCOUNT = "bar";

/** Every sale of the probe's account in the ledger on `data_home`, newest first. */
export const sale_entries = (data_home) => ledger_entries(data_home, ACCOUNT);

/** A paid sale the terminal offers to print ("Não impressa", "Impressa 5 de 20", ...). */
export const is_offered = (entry) => entry?.status === "paid" && !entry.printedAt;

/** The sandbox's orders, each as its record, and every POST /pedidos it received. */
export async function service_view(sandbox) {
  const orders = (await sandbox_orders(sandbox)).map((item) => item.order ?? item);
  const answer = await fetch(`${sandbox.origin}/__admin/order-requests`);
  const requests = answer.ok ? await answer.json() : [];
  return { orders, requests: Array.isArray(requests) ? requests : (requests.requests ?? []) };
}

/** The QR codes of each page, in print order: [{ page, codes }]. */
export async function read_pages(pages) {
  const read = [];
  for (const page of pages) read.push({ page: page.file, codes: await decode_qr_codes(page.png) });
  return read;
}

const is_paid = (order) => order.status?.codigo === "aprovado";
const is_cancelled = (order) => order.status?.codigo === "cancelado";
const codes_of = (order) => (order.voucherList ?? order.ticketList ?? []).map((v) => v.codigo);

/**
 * The trial's figures. `service`: service_view; `entries`: the ledger at the end; `read`: the
 * pages of the trial, read.
 */
export function count_trial({ service, entries, read, offer_repeats = 0 }) {
  const copies = new Map();
  let unreadable = 0;
  for (const { codes } of read) {
    if (codes.length === 0) unreadable += 1;
    for (const code of codes) copies.set(code, (copies.get(code) ?? 0) + 1);
  }
  const paid = service.orders.filter(is_paid);
  const key_of_order = new Map(
    service.requests
      .filter((r) => r.orderId != null)
      .map((r) => [String(r.orderId), r.idempotencyKey]),
  );
  const entry_of = (order) =>
    entries.find((e) => String(e.id) === String(order.id)) ??
    entries.find((e) => e.key && e.key === key_of_order.get(String(order.id)));

  const figures = {
    orders: service.orders.length,
    cancelled: service.orders.filter(is_cancelled).length,
    extra_orders: Math.max(0, paid.length - 1),
    unknown_paid: 0,
    unresolved: 0,
    printed_twice: 0,
    never_printed: 0,
    printed_pages_missing: 0,
    offered_unprinted: 0,
    unreadable_pages: unreadable,
    stray_codes: 0,
    offer_repeats,
  };
  const known_codes = new Set(service.orders.flatMap(codes_of));
  figures.stray_codes = [...copies.keys()].filter((code) => !known_codes.has(code)).length;
  for (const order of paid) {
    const entry = entry_of(order);
    if (!entry) figures.unknown_paid += 1;
    else if (entry.status === "registering") figures.unresolved += 1;
    const codes = codes_of(order);
    // "Voucher impresso!" with pages that never came out: the ledger will not offer them again
    if (entry?.printState === "printed" && codes.some((code) => !copies.has(code)))
      figures.printed_pages_missing += 1;
    for (const code of codes) {
      const count = copies.get(code) ?? 0;
      if (count > 1) figures.printed_twice += 1;
      if (count === 0 && is_offered(entry)) figures.offered_unprinted += 1;
      else if (count === 0) figures.never_printed += 1;
    }
  }
  figures.broken =
    figures.extra_orders + figures.unknown_paid + figures.printed_twice + figures.never_printed > 0;
  return figures;
}

/**
 * Pages of `order` that the print offered on screen (`offer`, a button's text) would print a
 * second time, given the first page missing on the paper (null: all out). An offer from a page
 * counts from there; "Imprimir" and "Tentar imprimir" send the whole job.
 */
export function offer_repeats_of(offer, order, missing_first) {
  const total = codes_of(order).length;
  const rest = /^Imprimir as (\d+) páginas que faltam$/.exec(offer);
  const missing = rest ? Number(rest[1]) : offer === "Imprimir a página que falta" ? 1 : total;
  return Math.max(0, (missing_first ?? total + 1) - (total - missing + 1));
}

/** For the operator at the paper: the first page of `order` that did not come out, or null. */
export function first_missing_page(order, read) {
  const out = new Set(read.flatMap((p) => p.codes));
  const index = codes_of(order).findIndex((code) => !out.has(code));
  return index < 0 ? null : index + 1;
}

const columns = [
  ["trials", (rows) => rows.length],
  ["broken", (rows) => rows.filter((r) => r.figures.broken).length],
  ["orders", (rows) => sum(rows, "orders")],
  ["extra orders", (rows) => sum(rows, "extra_orders")],
  ["unknown paid", (rows) => sum(rows, "unknown_paid")],
  ["unresolved", (rows) => sum(rows, "unresolved")],
  ["printed twice", (rows) => sum(rows, "printed_twice")],
  ["never printed", (rows) => sum(rows, "never_printed")],
  ["printed, pages missing", (rows) => sum(rows, "printed_pages_missing")],
  ["offered, unprinted", (rows) => sum(rows, "offered_unprinted")],
  ["offer repeats", (rows) => sum(rows, "offer_repeats")],
  ["probe errors", (rows) => rows.filter((r) => r.error).length],
];

const sum = (rows, name) => rows.reduce((total, row) => total + (row.figures?.[name] ?? 0), 0);

/** The summary table: one line per kind of fault (and printer model, where it has one), then all. */
export function summary_table(rows) {
  const groups = new Map();
  for (const row of rows) {
    const group = row.trial.model ? `${row.trial.kind} ${row.trial.model}` : row.trial.kind;
    groups.set(group, [...(groups.get(group) ?? []), row]);
  }
  const lines = [["kind", ...columns.map(([name]) => name)]];
  for (const [kind, group] of [...groups].sort()) {
    lines.push([kind, ...columns.map(([, of]) => String(of(group)))]);
  }
  lines.push(["all", ...columns.map(([, of]) => String(of(rows)))]);
  const widths = lines[0].map((_, i) => Math.max(...lines.map((line) => line[i].length)));
  return lines
    .map((line) =>
      line
        .map((cell, i) => (i === 0 ? cell.padEnd(widths[i]) : cell.padStart(widths[i])))
        .join("  "),
    )
    .join("\n");
}
