// Operator-level actions on the page: find things by the text and labels the operator reads.
import { By, Key, until } from 'selenium-webdriver';

const default_timeout_ms = 20000;

// Runs in the page: the innermost visible element whose text contains `text` (React often splits
// one line into several text nodes, "v" + "0.0.1"), preferring one inside an open dialog so a
// modal's button wins over the same words behind it. With \`only_whether\` it answers true or
// false instead: WebKit's automation keeps every element it hands out alive until the page
// navigates, and this single-page application never navigates, so polling loops ask for a boolean.
const find_text_script = `
  const [text, selector, only_whether] = arguments;
  const normal = (s) => s.replace(/\\s+/g, ' ');
  const visible = (el) => {
    const box = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.opacity !== '0';
  };
  const has = (el) => normal(el.textContent).includes(text);
  const roots = [...document.querySelectorAll('[role="dialog"], [role="alertdialog"]')].reverse();
  roots.push(document.body);
  for (const root of roots) {
    if (!root || !has(root)) continue;
    const innermost = [...root.querySelectorAll('*')].filter(
      (el) => has(el) && ![...el.children].some(has));
    for (let el of innermost) {
      if (selector) el = el.closest(selector);
      if (el && visible(el)) return only_whether ? true : el;
    }
  }
  return only_whether ? false : null;
`;

/** The current route of the hash router ("/login", "/", ...). */
export async function current_route(driver) {
  const url = await driver.getCurrentUrl();
  const hash = new URL(url).hash.replace(/^#/, '');
  return hash === '' ? '/' : hash.replace(/\?.*$/, '');
}

export async function wait_for_route(driver, route, timeout_ms = default_timeout_ms) {
  await driver.wait(
    async () => (await current_route(driver)) === route,
    timeout_ms,
    `route ${route} not reached`,
  );
}

/** Waits for a visible element showing `text`; `selector` narrows it to an ancestor (e.g. "button"). */
export async function wait_for_text(
  driver,
  text,
  { selector = null, timeout_ms = default_timeout_ms } = {},
) {
  await driver.wait(
    async () => await driver.executeScript(find_text_script, text, selector, true),
    timeout_ms,
    `"${text}" not shown`,
  );
}

export async function text_shown(driver, text) {
  return await driver.executeScript(find_text_script, text, null, true);
}

// A re-render can replace the element between finding and clicking it, and an overlay that is
// fading out can take the click: find it again until the click lands on the live element.
const transient_click_errors = new Set([
  'StaleElementReferenceError',
  'ElementClickInterceptedError',
  'ElementNotInteractableError',
]);

async function click_found(driver, text, options, must_be_enabled) {
  const timeout_ms = options.timeout_ms ?? default_timeout_ms;
  let last_error = null;
  await driver.wait(
    async () => {
      const element = await driver.executeScript(find_text_script, text, options.selector ?? null);
      if (element === null) return false;
      try {
        if (must_be_enabled && !(await element.isEnabled())) return false;
        await element.click();
        return true;
      } catch (error) {
        if (!transient_click_errors.has(error.name)) throw error;
        last_error = error;
        return false;
      }
    },
    timeout_ms,
    () => `could not click "${text}"${last_error ? ` (${last_error.name})` : ''}`,
  );
}

export async function click_text(driver, text, options = {}) {
  await click_found(driver, text, options, false);
}

/** Clicks the enabled button (or link) showing `text`. */
export async function click_button(driver, text, options = {}) {
  await click_found(driver, text, { ...options, selector: 'button,[role="button"],a' }, true);
}

/** The form control of the label showing `label_text`. */
export async function field(driver, label_text, timeout_ms = default_timeout_ms) {
  let control = null;
  await driver.wait(
    async () => {
      control = await driver.executeScript(
        `const label = [...document.querySelectorAll('label')]
           .find((l) => l.textContent.replace(/\\s+/g, ' ').includes(arguments[0]));
         return label ? (label.control ?? document.getElementById(label.htmlFor)) : null;`,
        label_text,
      );
      return control !== null;
    },
    timeout_ms,
    `field "${label_text}" not shown`,
  );
  return control;
}

/** Replaces the content of the labelled field with `value`, typed as the operator would. */
export async function fill(driver, label_text, value) {
  const input = await field(driver, label_text);
  await input.click();
  await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  if (value !== '') await input.sendKeys(value);
}

/** All visible text of the page, for failure reports and negative checks. */
export async function page_text(driver) {
  return await driver.executeScript('return document.body ? document.body.innerText : ""');
}

/**
 * The texts of the elements matching `selector` that the operator cannot see whole: outside the
 * window, or cut by a box that clips or scrolls what it holds (an empty list when all show).
 */
export async function cut_off(driver, selector) {
  return await driver.executeScript(
    `const cut = [];
     for (const el of document.querySelectorAll(arguments[0])) {
       const r = el.getBoundingClientRect();
       let view = { top: 0, left: 0, bottom: innerHeight, right: innerWidth };
       for (let box = el.parentElement; box; box = box.parentElement) {
         const style = getComputedStyle(box);
         if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
         const b = box.getBoundingClientRect();
         view = {
           top: Math.max(view.top, b.top), left: Math.max(view.left, b.left),
           bottom: Math.min(view.bottom, b.bottom), right: Math.min(view.right, b.right),
         };
       }
       // Half a pixel of rounding either way.
       if (r.top < view.top - 0.5 || r.left < view.left - 0.5 ||
           r.bottom > view.bottom + 0.5 || r.right > view.right + 0.5)
         cut.push(el.innerText.trim().split('\\n')[0]);
     }
     return cut;`,
    selector,
  );
}

/**
 * Sends a host command through the page's bridge and resolves to { ok, value } or
 * { ok: false, error } as the page would see it.
 */
export async function invoke_from_page(driver, cmd, args = {}) {
  return await driver.executeAsyncScript(
    `const [cmd, args, done] = arguments;
     window.webkit.messageHandlers.pdv.postMessage({ cmd, args }).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: String(error && error.message ? error.message : error) }));`,
    cmd,
    args,
  );
}

/** Clicks the control whose accessible name is `name` (icon buttons have no visible text). */
export async function click_named(driver, name, timeout_ms = default_timeout_ms) {
  const control = await driver.wait(
    until.elementLocated(By.css(`[aria-label="${name.replace(/"/g, '\\"')}"]`)),
    timeout_ms,
    `control "${name}" not shown`,
  );
  await driver.wait(until.elementIsVisible(control), timeout_ms, `control "${name}" hidden`);
  await control.click();
}
