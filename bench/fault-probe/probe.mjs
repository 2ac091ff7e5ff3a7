// Fault probe: TRIALS sales of the real terminal, each under one fault (a kill of the host at a
// random moment between "Confirmar" and the last page, a lost or late answer followed by
// "Cancelar venda" and the same cart sold again, paper out mid-job, a silent or a jammed
// printer, a 200 answer without an order, a ledger that cannot be written, a printer that loses
// its power mid-job), then
// resolved as the terminal and an operator would; for each it compares the sandbox's orders,
// the ledger and the pages printed, and prints one line per trial and a summary table.
// Prints figures, asserts nothing. Run through bench/fault-probe/run.sh.
//   node probe.mjs [--seed N] [--trials N] [--only KIND[,KIND...]]
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";

import { start_printer } from "../../tests/e2e/harness/printer.mjs";
import { start_sandbox } from "../../tests/e2e/harness/sandbox.mjs";
import { plan_trials, seeded_random } from "./plan.mjs";
import { summary_table } from "./tally.mjs";
import { run_trial } from "./trial.mjs";

const { values } = parseArgs({
  options: {
    seed: { type: "string", default: String(Date.now() % 100000) },
    trials: { type: "string", default: "60" },
    only: { type: "string" },
    keep: { type: "boolean", default: false },
  },
});
const seed = Number(values.seed);
const only = values.only ? new Set(values.only.split(",")) : null;
let trials = plan_trials(Number(values.trials) * (only ? 20 : 1), seeded_random(seed));
if (only) trials = trials.filter((t) => only.has(t.kind)).slice(0, Number(values.trials));

const scratch = mkdtempSync(join(tmpdir(), "pdv-fault-probe-"));
console.log(`fault probe: seed ${seed}, ${trials.length} trials, scratch ${scratch}`);
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const printer = await start_printer(join(scratch, "printer"), join(scratch, "printer.log"));
const services = { sandbox, printer, scratch };

const rows = [];
const started = Date.now();
try {
  for (const trial of trials) {
    const trial_started = Date.now();
    const row = await run_trial(services, trial).catch((error) => ({
      trial,
      figures: null,
      notes: [],
      error: error?.message ?? String(error),
    }));
    row.seconds = (Date.now() - trial_started) / 1000;
    rows.push(row);
    print_row(row);
  }
} finally {
  await printer.stop();
  await sandbox.stop();
}

writeFileSync(join(scratch, "trials.json"), JSON.stringify(rows, null, 1));
console.log(
  `\nfault probe: seed ${seed}, ${rows.length} trials in ${((Date.now() - started) / 60000).toFixed(1)} min`,
);
console.log(summary_table(rows));
const broken = rows.filter((r) => r.figures?.broken);
console.log(`\ntrials breaking the rule: ${broken.length} of ${rows.length}`);
for (const row of broken)
  console.log(`  #${row.trial.index} ${row.trial.kind}: ${row.notes.join("; ")}`);
console.log(`trial log: ${join(scratch, "trials.json")}`);
if (!values.keep && broken.length === 0 && rows.every((r) => !r.error))
  rmSync(scratch, { recursive: true, force: true });

function print_row({ trial, figures, notes, error, seconds }) {
  const f = figures ?? {};
  const counts = figures
    ? `orders ${f.orders} extra ${f.extra_orders} unknown ${f.unknown_paid} unresolved ${f.unresolved} twice ${f.printed_twice} never ${f.never_printed}`
    : "no figures";
  const mark = figures?.broken ? "BROKEN" : error ? "ERROR" : "ok";
  console.log(
    `#${trial.index} ${trial.kind} (${trial.waters} vouchers) ${mark} ${counts} [${seconds.toFixed(0)} s]`,
  );
  for (const line of notes) console.log(`    ${line}`);
}
