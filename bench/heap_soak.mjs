// What the web process keeps per sale, seen from inside: SALES (1000) product sales like
// bench/soak.mjs, but driven through WebKit's remote inspector instead of WebDriver (the two
// cannot share one terminal), which also takes JavaScriptCore heap snapshots. A first run under
// WebDriver logs in and chooses the event; the terminal is then started again on the same data
// with WEBKIT_INSPECTOR_HTTP_SERVER on a loopback port, comes back on the sale home, and sells.
// Every EVERY (100) sales it prints the web process's private memory, with WebKit's own split of
// it by kind (the JS heap, JIT code, images, layers, other) from the inspector's memory tracking;
// at the sales listed in HEAP_AT ("100,1000") it counts the page's heap by class after a collection, and compares the
// first count with the last. Prints figures, asserts nothing.
// Usage: bash scripts/session-run node bench/heap_soak.mjs   (in a network namespace of your own)
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import WebSocket from "../tests/e2e/node_modules/ws/index.js";
import { launch_app, settings_file, state_home } from "../tests/e2e/harness/app.mjs";
import { pdv_binary } from "../tests/e2e/harness/paths.mjs";
import { accounts, choose_event, log_in } from "../tests/e2e/harness/journeys.mjs";
import { start_printer } from "../tests/e2e/harness/printer.mjs";
import { seed_printer } from "../tests/e2e/harness/sales.mjs";
import { start_sandbox } from "../tests/e2e/harness/sandbox.mjs";
import { click_text, wait_for_text } from "../tests/e2e/harness/ui.mjs";
import { sell, text_script } from "./soak_sale.mjs";

const sales = Number(process.env.SALES ?? 1000);
const every = Number(process.env.EVERY ?? 100);
const heap_at = (process.env.HEAP_AT ?? `100,${sales}`).split(",").map(Number);
const port = Number(process.env.INSPECTOR_PORT ?? 9350);
const products = ["Água mineral 500 ml", "Cerveja 350 ml"];

/** A page of the terminal reached through the remote inspector's WebSocket. */
async function inspect_page() {
  let socket_path = null;
  for (let i = 0; i < 200 && !socket_path; i += 1) {
    try {
      const list = await (await fetch(`http://127.0.0.1:${port}/`)).text();
      socket_path = list.match(/\/socket\/\d+\/\d+\/WebPage/)?.[0] ?? null;
    } catch {
      // not listening yet
    }
    if (!socket_path) await sleep(100);
  }
  if (!socket_path) throw new Error("the remote inspector lists no page");
  const socket = new WebSocket(`ws://127.0.0.1:${port}${socket_path}`);
  await new Promise((resolve, reject) => {
    socket.once("open", resolve);
    socket.once("error", reject);
  });
  const waiting = new Map();
  let next = 1;
  let target_ready;
  let latest_memory = null; // WebKit's own count of the process's memory by kind, once tracked
  const target = new Promise((resolve) => (target_ready = resolve));
  socket.on("message", (data) => {
    const message = JSON.parse(String(data));
    if (message.method === "Target.targetCreated") target_ready(message.params.targetInfo.targetId);
    if (message.method !== "Target.dispatchMessageFromTarget") return;
    const inner = JSON.parse(message.params.message);
    if (inner.method === "Memory.trackingUpdate") latest_memory = inner.params.event;
    const answer = waiting.get(inner.id);
    if (!answer) return;
    waiting.delete(inner.id);
    if (inner.error) answer.reject(new Error(JSON.stringify(inner.error)));
    else answer.resolve(inner.result);
  });
  const target_id = await target;
  const call = (method, params = {}) =>
    new Promise((resolve, reject) => {
      const id = next++;
      waiting.set(id, { resolve, reject });
      const message = JSON.stringify({ id, method, params });
      socket.send(JSON.stringify({ id: next++, method: "Target.sendMessageToTarget", params: { targetId: target_id, message } }));
    });
  // What the sale steps need of a WebDriver.
  const driver = {
    async executeScript(script, ...args) {
      const expression = `(function () { ${script} }).apply(null, ${JSON.stringify(args)})`;
      const { result, wasThrown } = await call("Runtime.evaluate", { expression, returnByValue: true });
      if (wasThrown) throw new Error(`page script failed: ${result.description}`);
      return result.value;
    },
    async wait(condition, timeout_ms, what) {
      const deadline = Date.now() + timeout_ms;
      while (!(await condition())) {
        if (Date.now() > deadline) throw new Error(what);
        await sleep(20);
      }
    },
  };
  return { call, driver, memory: () => latest_memory, close: () => socket.close() };
}

// Inspector snapshots list each cell as four numbers: id, size in bytes, class name index, flags.
async function heap_by_class(page) {
  page.heap_enabled ??= page.call("Heap.enable");
  await page.heap_enabled;
  await page.call("Heap.gc");
  const { snapshotData } = await page.call("Heap.snapshot");
  const { nodes, nodeClassNames } = JSON.parse(snapshotData);
  const classes = new Map();
  let cells = 0;
  let bytes = 0;
  for (let i = 0; i + 3 < nodes.length; i += 4) {
    const entry = classes.get(nodeClassNames[nodes[i + 2]]) ?? { count: 0, bytes: 0 };
    entry.count += 1;
    entry.bytes += nodes[i + 1];
    classes.set(nodeClassNames[nodes[i + 2]], entry);
    cells += 1;
    bytes += nodes[i + 1];
  }
  return { cells, bytes, classes };
}

function print_heap_change(a, b) {
  const kb = (n) => (n / 1024).toFixed(1);
  console.log(`JS heap after a collection: sale ${a.sold} ${a.heap.cells} cells ${kb(a.heap.bytes)} KB; sale ${b.sold} ${b.heap.cells} cells ${kb(b.heap.bytes)} KB`);
  console.log(`${"class".padEnd(30)} ${`sale ${a.sold}`.padStart(10)} ${`sale ${b.sold}`.padStart(10)} ${"change".padStart(8)} ${"KB".padStart(9)}`);
  const names = new Set([...a.heap.classes.keys(), ...b.heap.classes.keys()]);
  const rows = [...names].map((name) => {
    const x = a.heap.classes.get(name) ?? { count: 0, bytes: 0 };
    const y = b.heap.classes.get(name) ?? { count: 0, bytes: 0 };
    return { name, x, y, more: y.count - x.count, kb: y.bytes - x.bytes };
  });
  rows.sort((p, q) => Math.abs(q.kb) - Math.abs(p.kb));
  for (const r of rows.slice(0, 15)) {
    console.log(`${r.name.slice(0, 30).padEnd(30)} ${String(r.x.count).padStart(10)} ${String(r.y.count).padStart(10)} ${String(r.more).padStart(8)} ${kb(r.kb).padStart(9)}`);
  }
}

const private_mb = (pid) => {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const kb = ["Private_Clean", "Private_Dirty"].reduce((sum, f) => sum + Number(new RegExp(`^${f}:\\s+(\\d+)`, "m").exec(text)?.[1] ?? 0), 0);
    return kb / 1024;
  } catch {
    return NaN;
  }
};
const web_processes = (host) => {
  try {
    return readFileSync(`/proc/${host}/task/${host}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number)
      .filter((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces"));
  } catch {
    return [];
  }
};

const scratch = mkdtempSync(join(tmpdir(), "pdv-bench-heap-"));
const sandbox = await start_sandbox(join(scratch, "sandbox.log"));
const printer = await start_printer(join(scratch, "printer"), join(scratch, "printer.log"));
let terminal = null;
let page = null;
try {
  await sandbox.reset();
  const data_home = join(scratch, "data");
  seed_printer(settings_file(data_home), printer.host);
  // The first run logs in and remembers the event and the sale module.
  const first = await launch_app({ data_home, log_path: join(scratch, "first.log") });
  await log_in(first.driver, accounts.box_office);
  await choose_event(first.driver, "Festival de Verão");
  await click_text(first.driver, "Produtos");
  await wait_for_text(first.driver, "Registre a venda de produtos");
  await first.close();

  const app_tmp = join(scratch, "tmp");
  mkdirSync(app_tmp);
  terminal = spawn(pdv_binary, [], {
    env: {
      ...process.env,
      XDG_DATA_HOME: data_home,
      XDG_STATE_HOME: state_home(data_home),
      TMPDIR: app_tmp,
      NO_AT_BRIDGE: "1",
      WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`,
    },
    stdio: "ignore",
  });
  page = await inspect_page();
  await page.driver.wait(async () => page.driver.executeScript(text_script, "Registre a venda de produtos", null, false), 60000, "no sale home");
  // The home may draw again while it restores the event and module: press until the sale screen.
  await page.driver.wait(async () => {
    if (await page.driver.executeScript(text_script, products[0], null, false)) return true;
    await page.driver.executeScript(text_script, "Vender", 'button,[role="button"]', true);
    await sleep(500);
    return false;
  }, 90000, "the product sale screen never opened");

  const web_mb = () => web_processes(terminal.pid).reduce((sum, pid) => sum + private_mb(pid), 0);
  console.log(`${sales} product sales driven through the remote inspector, card payment, one voucher each`);
  // WebKit's resource-usage sampler splits the process's memory into kinds (the JS heap, JIT code,
  // images, layers, the page's other allocations): which kind grows tells where to look.
  const kinds = ["javascript", "jit", "images", "layers", "page", "other"];
  const tracking = await page.call("Memory.startTracking").then(() => true, () => false);
  const by_kind = () => {
    const sizes = new Map((page.memory()?.categories ?? []).map((c) => [c.type, c.size / 1048576]));
    return tracking ? kinds.map((k) => (sizes.get(k) ?? NaN).toFixed(1).padStart(8)).join(" ") : "";
  };
  console.log(`sales  ms/sale  web private MB${tracking ? `  ${kinds.map((k) => k.padStart(8)).join(" ")} (MB)` : ""}`);
  await sleep(1500);
  console.log(`    0        -  ${web_mb().toFixed(1).padStart(8)}  ${by_kind()}`);
  const heaps = [];
  let block_start = performance.now();
  for (let sold = 1; sold <= sales; sold += 1) {
    if ((sold - 1) % every === 0) await fetch(`${sandbox.origin}/__admin/stock/restore`, { method: "POST" });
    await sell(page.driver, printer, products[(sold - 1) % products.length]);
    if (sold % every === 0) {
      const ms = (performance.now() - block_start) / every;
      console.log(`${String(sold).padStart(5)} ${ms.toFixed(0).padStart(8)}  ${web_mb().toFixed(1).padStart(8)}  ${by_kind()}`);
      if (heap_at.includes(sold)) heaps.push({ sold, heap: await heap_by_class(page) });
      block_start = performance.now();
    }
  }
  if (heaps.length >= 2) print_heap_change(heaps[0], heaps[heaps.length - 1]);
} finally {
  page?.close();
  if (terminal) {
    terminal.kill("SIGTERM");
    await new Promise((resolve) => terminal.once("exit", resolve));
  }
  await printer.stop();
  await sandbox.stop();
  await sleep(100);
  rmSync(scratch, { recursive: true, force: true });
}
