// Ledger benchmark: login and "Vendas do dia" of the real window with a month in the ledger.
// Run through bench/ledger-window.sh.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";

import { launch_app } from "../tests/e2e/harness/app.mjs";
import { accounts, choose_event } from "../tests/e2e/harness/journeys.mjs";
import { bundle_id, pdv_binary } from "../tests/e2e/harness/paths.mjs";
import { start_sandbox } from "../tests/e2e/harness/sandbox.mjs";
import { fill, wait_for_route, wait_for_text } from "../tests/e2e/harness/ui.mjs";

const runs = Number(process.env.RUNS ?? 5);
const days = 30;
const per_day = 1000;
const account = accounts.bar.username;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const load = () => loadavg().map((v) => v.toFixed(2)).join(" ");

/** Makes the ledger file through the host, then writes `days` days of `per_day` printed sales. */
function fill_ledger(data_home) {
  execFileSync(pdv_binary, ["invoke", "ledger_status", JSON.stringify({ account })], {
    env: { ...process.env, XDG_DATA_HOME: data_home },
  });
  const today = new Date();
  const midnight = new Date(today.getFullYear(), today.getMonth(), today.getDate()).getTime();
  // Sale n: day n / per_day back from today, spread over its 24 h.
  const sql = `
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${days * per_day - 1})
    INSERT INTO sales (account, "key", order_id, id, numero, module, time, total, paymentMethod,
                       paymentType, status, printState, printedAt, pagesTaken, pagesTotal,
                       reprints, items)
    SELECT '${account}', 'bench-' || i, CAST(100000 + i AS TEXT), 100000 + i, 500000 + i,
           'product',
           ${midnight} - (i / ${per_day}) * 86400000 + (i % ${per_day}) * 86400,
           10, CASE i % 3 WHEN 0 THEN 'Dinheiro' WHEN 1 THEN 'PIX' ELSE 'Cartão de crédito' END,
           'cash', 'paid', 'printed',
           ${midnight} - (i / ${per_day}) * 86400000 + (i % ${per_day}) * 86400 + 5000, 2, 2, 0,
           '[{"name":"Água mineral 500 ml","quantity":2}]'
    FROM n;`;
  execFileSync("sqlite3", [join(data_home, bundle_id, "ledger.sqlite3"), sql]);
}

/** ms from pressing the login's "Entrar" to the event list, as the page shows it. */
async function time_login(driver) {
  await wait_for_route(driver, "/login");
  await fill(driver, "Usuário:", accounts.bar.username);
  await fill(driver, "Senha:", accounts.bar.password);
  return await driver.executeAsyncScript(
    `const done = arguments[0];
     const start = performance.now();
     [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Entrar').click();
     const shown = () => document.body.innerText.includes('Selecione o evento que deseja utilizar.');
     const poll = () => (shown() ? done(performance.now() - start) : requestAnimationFrame(poll));
     poll();`,
  );
}

/**
 * ms from pressing "Vendas do dia" to the first rows of its table (the newest sales), and to all
 * `count` of them.
 */
async function time_day_sales(driver, count) {
  await choose_event(driver, "Bar do Festival");
  await wait_for_text(driver, "Vendas do dia", { selector: "button" });
  // An operator is on the sale home a while before opening the day: the page fetches the
  // screen's code 2 s after the home shows. HOME_WAIT_MS=0 opens it at once.
  await driver.sleep(Number(process.env.HOME_WAIT_MS ?? 3000));
  return await driver.executeAsyncScript(
    `const [count, done] = arguments;
     window.__pdvDispatchTimings = [];
     const start = performance.now();
     let first = null;
     // The page's own store times when the day was asked for and when its rows came.
     const at = (type, key) => {
       const t = window.__pdvDispatchTimings.find((d) => d.type === type);
       return t && t[key] !== null ? t[key] - start : NaN;
     };
     [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Vendas do dia').click();
     const rows = () => document.querySelectorAll('table[aria-label="Vendas do dia"] tbody tr').length;
     const poll = () => {
       const now = rows();
       if (first === null && now > 0) first = performance.now() - start;
       if (now >= count)
         done({
           first,
           all: performance.now() - start,
           asked: at('journal/loadDay/pending', 'start'),
           answered: at('journal/loadDay/fulfilled', 'start'),
         });
       else requestAnimationFrame(poll);
     };
     poll();`,
    count,
  );
}

const scratch = mkdtempSync(join(tmpdir(), "pdv-ledger-bench-"));
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const figures = { empty: [], month: [], asked: [], answered: [], first: [], all: [] };
try {
  console.log(`load average before: ${load()}`);
  console.log(`${days} days x ${per_day} sales; ${runs} runs, empty and month alternating; ms`);
  console.log(
    "run   login(empty)  login(month) | day: loadDay asked, answered, first rows, all 1,000 rows",
  );
  for (let run = 1; run <= runs; run += 1) {
    const row = {};
    for (const kind of run % 2 ? ["empty", "month"] : ["month", "empty"]) {
      await sandbox.reset();
      const data_home = join(scratch, `run-${run}-${kind}`);
      if (kind === "month") fill_ledger(data_home);
      const app = await launch_app({ data_home, log_path: join(scratch, `app-${run}-${kind}.log`) });
      try {
        row[kind] = await time_login(app.driver);
        if (kind === "month") Object.assign(row, await time_day_sales(app.driver, per_day));
      } finally {
        await app.close();
      }
    }
    for (const key of Object.keys(figures)) figures[key].push(row[key]);
    const cells = Object.keys(figures).map((k) => row[k].toFixed(0).padStart(12));
    console.log(`${String(run).padEnd(5)} ${cells.join("  ")}`);
  }
  const medians = Object.keys(figures).map((k) => median(figures[k]));
  const [empty, month, , , first, all] = medians;
  const cells = medians.map((v) => v.toFixed(0).padStart(12));
  console.log(`median ${cells.join("  ")}`);
  console.log(`login with a month / with an empty ledger: ${(month / empty).toFixed(2)} (goal <= 1.1)`);
  console.log(
    `"Vendas do dia" with ${per_day} sales that day: first rows ${first.toFixed(0)} ms, all ${all.toFixed(0)} ms (goal <= 300)`,
  );
  console.log(`load average after: ${load()}`);
} finally {
  await sandbox.stop();
  if (!process.env.KEEP) rmSync(scratch, { recursive: true, force: true });
}
