// What WebKit's web process keeps of elements that are gone, by how they were styled: in the real
// terminal's window (on its login screen) a page script adds and removes CYCLES (600) times ten
// small subtrees (a box holding two spans, or two inputs), and the web process's lowest private
// memory of every 100 cycles is printed, one fresh terminal per case:
//   plain        the box has no inline style
//   variable     the box sets a CSS variable in its inline style, as the UI library's components do
//   variable+swap  as above, and a one-rule style sheet is added and taken out after every cycle
//                (WebKit starts a new style resolver when the document's sheets change)
//   body toggle  no boxes: every cycle marks the body and takes the mark off once, with a rule
//                that sets a CSS variable on the marked body, as a dialog's scroll lock did (the
//                whole page is restyled under new inherited variables each time; ~290 KB a time
//                on the login screen, so one a cycle)
// A growth that a swap stops is held by the style resolver; one that a plain box shows too is not.
// Prints figures, asserts nothing.
// Usage: bash scripts/session-run node bench/style_retention.mjs   (in a network namespace of your own)
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { launch_app } from "../tests/e2e/harness/app.mjs";
import { wait_for_text } from "../tests/e2e/harness/ui.mjs";
import { children, comm, private_mb } from "./process_memory.mjs";

const cycles = Number(process.env.CYCLES ?? 600);
const kind = process.env.KIND ?? "span"; // "span" or "input"
const cases = [
  { name: "plain", variable: false, swap: false },
  { name: "variable", variable: true, swap: false },
  { name: "variable+swap", variable: true, swap: true },
  { name: "body toggle", toggle: true },
];


// In the page: ten boxes added, laid out and removed; three variable values in turn, so the values
// themselves are few.
const churn_script = `
  const [kind, variable, cycle] = arguments;
  for (let i = 0; i < 10; i += 1) {
    const box = document.createElement('div');
    if (variable) box.style.setProperty('--probe-gap', ((cycle + i) % 3) + 'px');
    box.innerHTML = kind === 'input' ? '<input value="1"><input value="2">' : '<span>1</span><span>2</span>';
    document.body.append(box);
    box.firstChild.getBoundingClientRect();
    box.remove();
  }
  return true;
`;
const toggle_script = `
  let sheet = document.getElementById('probe-lock');
  if (!sheet) {
    sheet = document.createElement('style');
    sheet.id = 'probe-lock';
    sheet.textContent = 'body[data-probe-lock]{--probe-gap:0px}';
    document.head.append(sheet);
  }
  document.body.setAttribute('data-probe-lock', '1');
  getComputedStyle(document.body).color;
  document.body.removeAttribute('data-probe-lock');
  getComputedStyle(document.body).color;
  return true;
`;
const swap_script = `
  const sheet = document.createElement('style');
  sheet.textContent = '[data-probe-never]{color:inherit}';
  document.head.append(sheet);
  getComputedStyle(document.body).color;
  sheet.remove();
  getComputedStyle(document.body).color;
  return true;
`;

console.log(`${cycles} cycles of ten ${kind} boxes added and removed; web process private MB (lowest of each 100 cycles)`);
const summary = [];
for (const c of cases) {
  const scratch = mkdtempSync(join(tmpdir(), "pdv-bench-style-"));
  let app = null;
  try {
    app = await launch_app({ data_home: join(scratch, "data"), log_path: join(scratch, "app.log") });
    await wait_for_text(app.driver, "Entrar");
    const host = children(app.driver_pid).find((pid) => comm(pid) === "pdv");
    const web = children(host).filter((pid) => comm(pid).startsWith("WebKitWebProces"));
    const memory = () => web.reduce((sum, pid) => sum + private_mb(pid), 0);
    const lows = [];
    let low = Infinity;
    for (let cycle = 1; cycle <= cycles; cycle += 1) {
      if (c.toggle) await app.driver.executeScript(toggle_script);
      else await app.driver.executeScript(churn_script, kind, c.variable, cycle);
      if (c.swap) await app.driver.executeScript(swap_script);
      if (cycle % 10 === 0) low = Math.min(low, memory());
      if (cycle % 100 === 0) {
        lows.push(low);
        low = Infinity;
      }
    }
    console.log(`${c.name.padEnd(14)} ${lows.map((v) => v.toFixed(1).padStart(7)).join(" ")}`);
    summary.push({ name: c.name, growth: lows[lows.length - 1] - lows[0], units: (lows.length - 1) * (c.toggle ? 100 : 1000) });
  } finally {
    await app?.close();
    rmSync(scratch, { recursive: true, force: true });
  }
}
for (const s of summary) {
  console.log(`${s.name.padEnd(14)} from cycle 100 to ${cycles}: ${s.growth.toFixed(1)} MB (${((s.growth * 1024) / s.units).toFixed(2)} KB a ${s.name === "body toggle" ? "toggle" : "box"})`);
}
