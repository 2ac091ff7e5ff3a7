// The summary table of one or more runs together, from their trials.json files:
//   node bench/fault-probe/summary.mjs SCRATCH/trials.json [...]
import { readFileSync } from "node:fs";

import { summary_table } from "./tally.mjs";

const rows = process.argv.slice(2).flatMap((file) => JSON.parse(readFileSync(file, "utf8")));
console.log(summary_table(rows));
