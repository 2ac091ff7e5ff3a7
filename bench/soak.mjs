// Soak benchmark: a working day in one window. The real terminal sells SALES one-product sales
// (card payment, one voucher page each) against the sandbox service and the virtual printer,
// and every EVERY sales prints the time per sale of that block, the proportional (PSS) and
// private memory of the host and of its web process, the host's open descriptors and the files
// left in its temporary directory. The web process's figures swing by tens of MB with the timing
// of its garbage collections, so it is also read every PROBE (10) sales and the block's lowest
// private reading is printed beside the last: the lows show a trend that one reading hides. The sandbox's stock goes back to its seeded figures before
// every block, so the products never run out. At the first block's end and at the last sale it
// takes a snapshot of what the page holds (bench/soak_snapshot.mjs) and prints the two side by
// side, with the size of the day's sales journal on disk.
// Every step is a page script that returns a plain value (a boolean, a text): WebKit's
// automation keeps each element reference it hands out alive until the page navigates, and this
// single-page application never navigates, so element references would grow the web process.
// Prints figures, asserts nothing. Run through bench/soak.sh.
import { mkdirSync, mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { launch_app, settings_file } from "../tests/e2e/harness/app.mjs";
import { bundle_id } from "../tests/e2e/harness/paths.mjs";
import { accounts, choose_event, log_in } from "../tests/e2e/harness/journeys.mjs";
import { start_printer } from "../tests/e2e/harness/printer.mjs";
import { open_sale_screen, seed_printer } from "../tests/e2e/harness/sales.mjs";
import { start_sandbox } from "../tests/e2e/harness/sandbox.mjs";
import { click_text, wait_for_text } from "../tests/e2e/harness/ui.mjs";
import { compare_snapshots, page_snapshot } from "./soak_snapshot.mjs";
import { page_scripts_run, sell, shown, text_script } from "./soak_sale.mjs";
import { children, comm, private_mb, pss_mb } from "./process_memory.mjs";

const sales = Number(process.env.SALES ?? 1000);
const every = Number(process.env.EVERY ?? 100);
const probe = Number(process.env.PROBE ?? 10);
// CONTROL_SCRIPTS (0) more page scripts after each sale, each finding nothing: what the driver's
// own scripts cost the web process, told apart from what the terminal keeps per sale.
const control_scripts = Number(process.env.CONTROL_SCRIPTS ?? 0);
// Two products in turn (200 and 300 in the sandbox's seed), restocked before every block and at
// least every RESTOCK_EVERY sales, so that a long block never runs out of one.
const RESTOCK_EVERY = 200;
const products = ["Água mineral 500 ml", "Cerveja 350 ml"];

const count = (dir) => {
  try {
    return readdirSync(dir).length;
  } catch {
    return NaN;
  }
};

/** The host started by the driver, and its web processes (the network process apart). */
function processes(driver_pid) {
  const host = children(driver_pid).find((pid) => comm(pid) === "pdv");
  if (!host) return { host: null, web: [] };
  const web = children(host).filter((pid) => comm(pid).startsWith("WebKitWebProces"));
  return { host, web };
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(" ");
const fmt = (v, digits = 1, width = 8) => (Number.isFinite(v) ? v.toFixed(digits) : "-").padStart(width);

const scratch = mkdtempSync(join(tmpdir(), "pdv-bench-soak-"));
const app_tmp = join(scratch, "tmp");
mkdirSync(app_tmp);
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const printer = await start_printer(join(scratch, "printer"), join(scratch, "printer.log"));
let app = null;
try {
  console.log(`load average before: ${load()}`);
  await sandbox.reset();
  const data_home = join(scratch, "data");
  seed_printer(settings_file(data_home), printer.host);
  app = await launch_app({ data_home, log_path: join(scratch, "app.log"), env: { TMPDIR: app_tmp } });
  const { driver } = app;
  await log_in(driver, accounts.box_office);
  await choose_event(driver, "Festival de Verão");
  await click_text(driver, "Produtos");
  await wait_for_text(driver, "Registre a venda de produtos");
  await open_sale_screen(driver, "products");
  await shown(driver, products[0]);

  const { host, web } = processes(app.driver_pid);
  if (!host) throw new Error("the terminal's process was not found");
  const web_mb = () => web.reduce((sum, pid) => sum + pss_mb(pid), 0);
  const web_private_mb = () => web.reduce((sum, pid) => sum + private_mb(pid), 0);
  // The sales ledger's files (the database, its -wal and -shm).
  const ledger_dir = join(data_home, bundle_id);
  const journal_kb = () => {
    try {
      return readdirSync(ledger_dir)
        .filter((f) => f.startsWith("ledger.sqlite3"))
        .reduce((kb, f) => kb + statSync(join(ledger_dir, f)).size / 1024, 0);
    } catch {
      return NaN;
    }
  };
  // The block's lowest web private reading (see above), taken between sales.
  let web_low = Infinity;
  const probe_web = () => (web_low = Math.min(web_low, web_private_mb()));
  const sample = (sold, ms_per_sale) => {
    const web_private = web_private_mb();
    const row = {
      sold,
      ms_per_sale,
      host: pss_mb(host),
      host_private: private_mb(host),
      web: web_mb(),
      web_private,
      web_low: Math.min(web_low, web_private),
      fds: count(`/proc/${host}/fd`),
      tmp: count(app_tmp),
      journal: journal_kb(),
      load: loadavg()[0],
    };
    console.log(
      `${String(sold).padStart(5)} ${fmt(ms_per_sale, 0)} ${fmt(row.host)} ${fmt(row.host_private, 1, 9)} ${fmt(row.web)} ${fmt(row.web_private, 1, 9)} ${fmt(row.web_low, 1, 7)} ${fmt(row.fds, 0, 6)} ${fmt(row.tmp, 0, 5)} ${fmt(row.journal, 0, 8)} ${fmt(row.load, 2, 6)}`,
    );
    web_low = Infinity;
    return row;
  };
  const restock = async () => {
    const answer = await fetch(`${sandbox.origin}/__admin/stock/restore`, { method: "POST" });
    if (!answer.ok) throw new Error(`sandbox restock answered ${answer.status}`);
  };
  console.log(`${sales} product sales in one window, card payment, one voucher page each`);
  console.log("sales  ms/sale  host MB (private)   web MB (private)  (low)   fds  tmp  journal   load");
  console.log("                   PSS                 PSS                                   KB");
  const rows = [sample(0, NaN)];
  const snapshots = [];
  let block_start = performance.now();
  for (let sold = 1; sold <= sales; sold += 1) {
    if ((sold - 1) % every === 0 || (sold - 1) % RESTOCK_EVERY === 0) await restock();
    await sell(app.driver, printer, products[(sold - 1) % products.length]);
    for (let i = 0; i < control_scripts; i += 1) await app.driver.executeScript(text_script, "\u0000", null, false);
    if (sold % probe === 0) probe_web();
    if (sold % every === 0 || sold === sales) {
      const done = sold - rows[rows.length - 1].sold;
      const ms_per_sale = (performance.now() - block_start) / done;
      // The snapshot is taken outside the block's time.
      if (sold === every || sold === sales) snapshots.push({ sold, counts: await page_snapshot(app.driver) });
      rows.push(sample(sold, ms_per_sale));
      block_start = performance.now();
    }
  }
  const first = rows[1];
  const last = rows[rows.length - 1];
  if (first && last && last !== first) {
    console.log(
      `last ${every} / first ${every} time per sale: ${(last.ms_per_sale / first.ms_per_sale).toFixed(2)}; ` +
        `web process from sale ${first.sold} to ${last.sold}: ${(last.web - first.web).toFixed(1)} MB ` +
        `(private ${(last.web_private - first.web_private).toFixed(1)} MB, ` +
        `block lows ${(last.web_low - first.web_low).toFixed(1)} MB); ` +
        `host ${(last.host - first.host).toFixed(1)} MB (private ${(last.host_private - first.host_private).toFixed(1)} MB); ` +
        `descriptors ${last.fds - first.fds}; temporary files ${last.tmp - first.tmp}`,
    );
  }
  if (snapshots.length === 2) {
    const [a, b] = snapshots;
    for (const line of compare_snapshots(a.counts, b.counts, [`sale ${a.sold}`, `sale ${b.sold}`])) console.log(line);
  }
  console.log(`page scripts per sale (polls included): ${(page_scripts_run() / sales).toFixed(1)}`);
  console.log(`load average after: ${load()}`);
} finally {
  await app?.close();
  await printer.stop();
  await sandbox.stop();
  // let the last writes settle before the scratch directory goes
  await sleep(100);
  rmSync(scratch, { recursive: true, force: true });
}
