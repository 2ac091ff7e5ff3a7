// Steps of a sale, written as the operator does them, and what the sandbox and the printer saw.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { By, Key, until } from 'selenium-webdriver';

import { artifacts_dir } from './paths.mjs';
import { click_button, text_shown, wait_for_route, wait_for_text } from './ui.mjs';

/**
 * Writes a printer configured on the settings screen into the settings file, so that the
 * application started on `settings_path` prints to `host` (a virtual printer) from the start.
 */
/** The members that give the suite's printer a cash drawer on its drawer port. */
export const DRAWER_PRINTER = { name: 'Caixa', openDrawer: true };

export function seed_printer(settings_path, host, members = {}) {
  mkdirSync(dirname(settings_path), { recursive: true });
  const printer = {
    id: 'e2e-printer',
    name: 'Padrão',
    model: 'epson-tm-t20x',
    connectionType: 'ethernet',
    connectionAddress: host,
    paperWidth: 80,
    ...members,
  };
  writeFileSync(
    settings_path,
    JSON.stringify({ '@STORAGE_KEY_PRINTER_STATE': { printers: [printer], settings: null } }),
  );
}

/** From the sale home, "Vender" opens the sale screen of the module. */
export async function open_sale_screen(driver, module_route) {
  await click_button(driver, 'Vender');
  await wait_for_route(driver, `/sales/${module_route}`);
}

/** Clicks the first visible button whose whole text matches `pattern` (a RegExp source). */
export async function click_matching(driver, pattern, timeout_ms = 20000) {
  await driver.wait(
    async () =>
      await driver.executeScript(
        `const re = new RegExp(arguments[0]);
         const found = [...document.querySelectorAll('button')].find(
           (b) => re.test(b.innerText.replace(/\\s+/g, ' ').trim()) && b.offsetParent !== null);
         if (!found) return false;
         found.click();
         return true;`,
        pattern,
      ),
    timeout_ms,
    `no button matching /${pattern}/`,
  );
}

/** Presses the control named `name` (aria-label) inside the element labelled `group`. */
export async function press_in(driver, group, name, times = 1) {
  for (let press = 0; press < times; press += 1) {
    await driver.wait(
      async () =>
        await driver.executeScript(
          `const [group, name] = arguments;
           const box = [...document.querySelectorAll('[aria-label]')].find(
             (el) => el.getAttribute('aria-label') === group && el.offsetParent !== null);
           const control = box && box.querySelector('[aria-label="' + name + '"]');
           if (!control || control.disabled) return false;
           control.click();
           return true;`,
          group,
          name,
        ),
      20000,
      `"${name}" of "${group}" not pressed`,
    );
  }
}

/** The text of the element labelled `label` (aria-label), or null. */
export async function labelled_text(driver, label) {
  return await driver.executeScript(
    `const el = [...document.querySelectorAll('[aria-label]')].find(
       (e) => e.getAttribute('aria-label') === arguments[0] && e.offsetParent !== null);
     return el ? el.innerText.replace(/\\s+/g, ' ').trim() : null;`,
    label,
  );
}

/** Waits until the element labelled `label` shows `text`. */
export async function wait_for_labelled_text(driver, label, text, timeout_ms = 20000) {
  await driver.wait(
    async () => ((await labelled_text(driver, label)) ?? '').includes(text),
    timeout_ms,
    `"${label}" does not show "${text}"`,
  );
}

/** Requests of the sandbox's log, oldest first, optionally only those of `method` and `path`. */
export async function sandbox_requests(sandbox, method = null, path = null) {
  const answer = await fetch(`${sandbox.origin}/__admin/requests`);
  if (!answer.ok) throw new Error(`request log answered ${answer.status}`);
  const body = await answer.json();
  const list = Array.isArray(body) ? body : (body.requests ?? []);
  return list.filter(
    (entry) =>
      (method === null || entry.method === method) &&
      (path === null || String(entry.path).replace(/^\/v2\/pdv/, '') === path),
  );
}

/** Every order the sandbox holds, each with the login that made it. */
export async function sandbox_orders(sandbox) {
  const answer = await fetch(`${sandbox.origin}/__admin/orders`);
  if (!answer.ok) throw new Error(`orders answered ${answer.status}`);
  const body = await answer.json();
  return Array.isArray(body) ? body : (body.orders ?? []);
}

/**
 * The window's picture. The web view's snapshot waits for the next paint, and a page that sits
 * still never paints again: a dot that flickers while the snapshot is taken keeps it painting.
 */
export async function take_screenshot(driver) {
  await driver.executeScript(`
    const dot = document.createElement('div');
    dot.id = 'e2e-paint-tick';
    dot.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;pointer-events:none';
    document.body.appendChild(dot);
    let on = false;
    window.__e2ePaintTick = setInterval(() => { on = !on; dot.style.opacity = on ? '0.02' : '0.01'; }, 30);
  `);
  try {
    return await driver.takeScreenshot();
  } finally {
    await driver.executeScript(
      "clearInterval(window.__e2ePaintTick); document.getElementById('e2e-paint-tick')?.remove();",
    );
  }
}

/** Sizes the window and waits until the layout has followed. */
export async function set_window_size(driver, width, height) {
  await driver.manage().window().setRect({ width, height });
  await driver.executeAsyncScript(
    'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
  );
}

/** Resizes the window and keeps a screenshot under artifacts/screens/NAME-WxH.png. */
export async function screenshot_at(driver, name, width, height) {
  await set_window_size(driver, width, height);
  const dir = join(artifacts_dir, 'screens');
  mkdirSync(dir, { recursive: true });
  const file = join(dir, `${name}-${width}x${height}.png`);
  writeFileSync(file, Buffer.from(await take_screenshot(driver), 'base64'));
  return file;
}

/** Waits for the sale result view of a registered order. */
export async function wait_for_sale_finished(driver, timeout_ms = 30000) {
  // A print that fails at once heads the view with the missing paper instead of the success.
  await driver.wait(
    async () =>
      (await text_shown(driver, 'Venda finalizada com sucesso!')) ||
      (await text_shown(driver, 'Venda registrada, mas o')),
    timeout_ms,
    'the sale result view not shown',
  );
}

/** Replaces the content of the visible field with this placeholder, typed as the operator would. */
export async function fill_placeholder(driver, placeholder, value) {
  const input = await driver.wait(
    until.elementLocated(By.css(`input[placeholder="${placeholder}"]`)),
    20000,
    `field "${placeholder}" not shown`,
  );
  await driver.wait(until.elementIsVisible(input), 20000);
  await input.click();
  await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  if (value !== '') await input.sendKeys(value);
  return input;
}
