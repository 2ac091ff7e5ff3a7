// Ledger benchmark: login and "Vendas do dia" of the real window with a month in the ledger.
// Run through bench/ledger.sh.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";

import { launch_app } from "../tests/e2e/harness/app.mjs";
import { accounts } from "../tests/e2e/harness/journeys.mjs";
import { bundle_id, pdv_binary } from "../tests/e2e/harness/paths.mjs";
import { start_sandbox } from "../tests/e2e/harness/sandbox.mjs";
import { wait_for_route } from "../tests/e2e/harness/ui.mjs";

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
  return await driver.executeAsyncScript(
    `const [username, password, done] = arguments;
     const field = (label) => [...document.querySelectorAll('label')]
       .find((l) => l.textContent.trim().startsWith(label))?.control;
     const type = (input, value) => {
       const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
       set.call(input, value);
       input.dispatchEvent(new Event('input', { bubbles: true }));
     };
     type(field('Usuário'), username);
     type(field('Senha'), password);
     const start = performance.now();
     [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Entrar').click();
     const shown = () => document.body.innerText.includes('Selecione o evento que deseja utilizar.');
     const poll = () => (shown() ? done(performance.now() - start) : requestAnimationFrame(poll));
     poll();`,
    accounts.bar.username,
    accounts.bar.password,
  );
}

/** ms from pressing "Vendas do dia" to its table holding `count` sales. */
async function time_day_sales(driver, count) {
  await driver.executeAsyncScript(
    `const done = arguments[0];
     const event = [...document.querySelectorAll('*')].find((e) => e.children.length === 0 && e.textContent.trim() === 'Bar do Festival');
     event.click();
     const poll = () => [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Vendas do dia') ? done() : setTimeout(poll, 20);
     poll();`,
  );
  return await driver.executeAsyncScript(
    `const [count, done] = arguments;
     const start = performance.now();
     [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Vendas do dia').click();
     const rows = () => document.querySelectorAll('table[aria-label="Vendas do dia"] tbody tr').length;
     const poll = () => (rows() >= count ? done(performance.now() - start) : requestAnimationFrame(poll));
     poll();`,
    count,
  );
}

const scratch = mkdtempSync(join(tmpdir(), "pdv-ledger-bench-"));
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const figures = { empty: [], month: [], day: [] };
try {
  console.log(`load average before: ${load()}`);
  console.log(`${days} days x ${per_day} sales; ${runs} runs, empty and month alternating; ms`);
  console.log("run   login(empty)  login(month)  day(1,000 sales)");
  for (let run = 1; run <= runs; run += 1) {
    const row = {};
    for (const kind of run % 2 ? ["empty", "month"] : ["month", "empty"]) {
      await sandbox.reset();
      const data_home = join(scratch, `run-${run}-${kind}`);
      if (kind === "month") fill_ledger(data_home);
      const app = await launch_app({ data_home, log_path: join(scratch, `app-${run}-${kind}.log`) });
      try {
        row[kind] = await time_login(app.driver);
        if (kind === "month") row.day = await time_day_sales(app.driver, per_day);
      } finally {
        await app.close();
      }
    }
    for (const key of Object.keys(figures)) figures[key].push(row[key]);
    console.log(
      `${String(run).padEnd(5)} ${row.empty.toFixed(0).padStart(12)}  ${row.month.toFixed(0).padStart(12)}  ${row.day.toFixed(0).padStart(16)}`,
    );
  }
  const [empty, month, day] = [median(figures.empty), median(figures.month), median(figures.day)];
  console.log(
    `median ${empty.toFixed(0).padStart(11)}  ${month.toFixed(0).padStart(12)}  ${day.toFixed(0).padStart(16)}`,
  );
  console.log(`login with a month / with an empty ledger: ${(month / empty).toFixed(2)} (goal <= 1.1)`);
  console.log(`"Vendas do dia" with ${per_day} sales that day: ${day.toFixed(0)} ms (goal <= 300)`);
  console.log(`load average after: ${load()}`);
} finally {
  await sandbox.stop();
  if (!process.env.KEEP) rmSync(scratch, { recursive: true, force: true });
}
