// What the page holds, read by a page script: WebKit offers no heap snapshot to a WebDriver
// client (no inspector protocol, no performance.memory), so the soak compares what a script can
// count: DOM nodes, mounted React components, the state container's stores by JSON size and
// entries, style elements, timing entries and the web view's own storage.
// React keeps its root on the container element (a "__reactContainer$…" key); the state
// container is the `store` prop of the Redux provider found by walking the component tree.
const snapshot_script = `
  const root = document.getElementById('root');
  const key = root && Object.keys(root).find((k) => k.startsWith('__reactContainer$'));
  let fibers = 0;
  let store = null;
  const stack = key ? [root[key]] : [];
  while (stack.length) {
    const fiber = stack.pop();
    if (!fiber) continue;
    fibers += 1;
    const props = fiber.memoizedProps;
    if (!store && props && props.store && typeof props.store.getState === 'function') store = props.store;
    if (fiber.sibling) stack.push(fiber.sibling);
    if (fiber.child) stack.push(fiber.child);
  }
  const stores = {};
  if (store) {
    for (const [name, value] of Object.entries(store.getState())) {
      let entries = 0;
      const walk = [value];
      while (walk.length) {
        const v = walk.pop();
        if (Array.isArray(v)) { entries += v.length; walk.push(...v.filter((x) => x && typeof x === 'object')); }
        else if (v && typeof v === 'object') walk.push(...Object.values(v).filter((x) => x && typeof x === 'object'));
      }
      stores[name] = { bytes: JSON.stringify(value ?? null).length, entries };
    }
  }
  let storage = 0;
  for (let i = 0; i < localStorage.length; i += 1) {
    const k = localStorage.key(i);
    storage += k.length + (localStorage.getItem(k) || '').length;
  }
  return JSON.stringify({
    dom_nodes: document.getElementsByTagName('*').length,
    react_components: fibers,
    style_elements: document.querySelectorAll('style').length,
    timing_entries: performance.getEntries().length,
    animations: document.getAnimations().length,
    local_storage_chars: storage,
    stores,
  });
`;

/** The page's counts now (see above), as a plain object. */
export async function page_snapshot(driver) {
  return JSON.parse(await driver.executeScript(snapshot_script));
}

/** Lines comparing two snapshots: every count, the stores by size, and what moved. */
export function compare_snapshots(before, after, labels) {
  const lines = [`page snapshot          ${labels[0].padStart(12)} ${labels[1].padStart(12)}   change`];
  const row = (name, a, b) =>
    lines.push(`${name.padEnd(22)} ${String(a).padStart(12)} ${String(b).padStart(12)}   ${b - a >= 0 ? '+' : ''}${b - a}`);
  for (const k of ["dom_nodes", "react_components", "style_elements", "timing_entries", "animations", "local_storage_chars"]) {
    row(k, before[k], after[k]);
  }
  const names = [...new Set([...Object.keys(before.stores), ...Object.keys(after.stores)])];
  for (const name of names) {
    const a = before.stores[name] ?? { bytes: 0, entries: 0 };
    const b = after.stores[name] ?? { bytes: 0, entries: 0 };
    row(`store ${name} (bytes)`, a.bytes, b.bytes);
    if (a.entries || b.entries) row(`store ${name} (entries)`, a.entries, b.entries);
  }
  return lines;
}
