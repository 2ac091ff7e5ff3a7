// Dialog soak: the real terminal, one product in the cart, opens the checkout dialog ("Pagamento")
// and closes it with its close control CYCLES (400) times, and prints every 50 times the time per
// open and close and the web process's lowest private memory of those 50 (read every 10). A
// dialog that leaves something behind in WebKit shows here in a minute, without selling.
// Prints figures, asserts nothing.
// Usage: bash scripts/session-run node bench/dialog_soak.mjs   (in a network namespace of your own)
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { launch_app, settings_file } from "../tests/e2e/harness/app.mjs";
import { accounts, choose_event, log_in } from "../tests/e2e/harness/journeys.mjs";
import { start_printer } from "../tests/e2e/harness/printer.mjs";
import { open_sale_screen, seed_printer } from "../tests/e2e/harness/sales.mjs";
import { start_sandbox } from "../tests/e2e/harness/sandbox.mjs";
import { click_text, wait_for_text } from "../tests/e2e/harness/ui.mjs";
import { shown, text_script } from "./soak_sale.mjs";
import { children, comm, private_mb } from "./process_memory.mjs";

const cycles = Number(process.env.CYCLES ?? 400);
const product = "Água mineral 500 ml";


// Page scripts that answer a boolean (see bench/soak.mjs on element references).
const until = (driver, script, args, what) =>
  driver.wait(async () => (await driver.executeScript(script, ...args)) === true, 20000, what);
const click_named_script = `
  const el = [...document.querySelectorAll('[aria-label]')].find(
    (e) => e.getAttribute('aria-label') === arguments[0] && e.offsetParent !== null && !e.disabled);
  if (!el) return false;
  el.click();
  return true;
`;
const close_dialog_script = `
  const close = document.querySelector('[role="dialog"] .mantine-Modal-close');
  if (!close) return false;
  close.click();
  return true;
`;
const no_dialog_script = `return document.querySelectorAll('[role="dialog"]').length === 0;`;

const scratch = mkdtempSync(join(tmpdir(), "pdv-bench-dialog-"));
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const printer = await start_printer(join(scratch, "printer"), join(scratch, "printer.log"));
let app = null;
try {
  await sandbox.reset();
  const data_home = join(scratch, "data");
  seed_printer(settings_file(data_home), printer.host);
  app = await launch_app({ data_home, log_path: join(scratch, "app.log") });
  const { driver } = app;
  await log_in(driver, accounts.box_office);
  await choose_event(driver, "Festival de Verão");
  await click_text(driver, "Produtos");
  await wait_for_text(driver, "Registre a venda de produtos");
  await open_sale_screen(driver, "products");
  await shown(driver, product);
  await until(driver, click_named_script, [product], `no control "${product}"`);

  const host = children(app.driver_pid).find((pid) => comm(pid) === "pdv");
  const web = children(host).filter((pid) => comm(pid).startsWith("WebKitWebProces"));
  const memory = () => web.reduce((sum, pid) => sum + private_mb(pid), 0);
  console.log(`${cycles} times the checkout dialog opened and closed, one product in the cart`);
  console.log("times  ms/time  web private MB (low)");
  const lows = [];
  let low = Infinity;
  let block_start = performance.now();
  for (let time = 1; time <= cycles; time += 1) {
    await until(driver, text_script, ["Pagamento", 'button,[role="button"]', true], 'no button "Pagamento"');
    await until(driver, text_script, ["Resumo da Venda", null, false], '"Resumo da Venda" not shown');
    await until(driver, close_dialog_script, [], "no close control in the dialog");
    await until(driver, no_dialog_script, [], "the dialog did not close");
    if (time % 10 === 0) low = Math.min(low, memory());
    if (time % 50 === 0) {
      const ms = (performance.now() - block_start) / 50;
      console.log(`${String(time).padStart(5)} ${ms.toFixed(0).padStart(8)} ${low.toFixed(1).padStart(10)}`);
      lows.push({ time, low });
      low = Infinity;
      block_start = performance.now();
    }
  }
  if (lows.length >= 2) {
    const [first, last] = [lows[0], lows[lows.length - 1]];
    const grown = last.low - first.low;
    console.log(
      `web process from time ${first.time} to ${last.time}: ${grown.toFixed(1)} MB ` +
        `(${((grown * 1024) / (last.time - first.time)).toFixed(1)} KB a time)`,
    );
  }
} finally {
  await app?.close();
  await printer.stop();
  await sandbox.stop();
  rmSync(scratch, { recursive: true, force: true });
}
