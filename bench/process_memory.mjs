// A process's memory and children from /proc, for the soak benches.
import { readFileSync } from "node:fs";

// PSS, and the private part alone: WebKit processes of other programs (an end-to-end run beside
// this one) share library pages with ours and move PSS, never the private pages.
const rollup_mb = (pid, fields) => {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    let kb = 0;
    for (const field of fields) kb += Number(new RegExp(`^${field}:\\s+(\\d+)`, "m").exec(text)?.[1] ?? NaN);
    return kb / 1024;
  } catch {
    return NaN;
  }
};
export const pss_mb = (pid) => rollup_mb(pid, ["Pss"]);
export const private_mb = (pid) => rollup_mb(pid, ["Private_Clean", "Private_Dirty"]);
export const children = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
};
export const comm = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "?";
  }
};
