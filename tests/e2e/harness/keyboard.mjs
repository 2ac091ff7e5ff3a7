// The operator's keys: sent to whatever has the focus and counted, and where the focus is.
import { Key } from 'selenium-webdriver';

/** Keys sent one action each, counted as the operator presses them. */
export function keyboard(driver) {
  let count = 0;
  return {
    async press(...keys) {
      // A selenium key (F2, Enter) is one character; a word is pressed letter by letter.
      for (const key of keys.flatMap((k) => [...k])) {
        await driver.actions({ async: true }).sendKeys(key).perform();
        count += 1;
      }
    },
    get count() {
      return count;
    },
  };
}

/** Waits until the focused element matches `check`, a script body given `el`. */
export async function wait_for_focus(driver, description, check, timeout_ms = 20000) {
  await driver.wait(
    async () =>
      await driver.executeScript(`const el = document.activeElement; return !!el && (${check});`),
    timeout_ms,
    `focus never reached ${description}`,
  );
}

export const focused_label = (label) => `el.getAttribute('aria-label') === ${JSON.stringify(label)}`;
export const focused_text = (text) =>
  `el.textContent.replace(/\\s+/g, ' ').includes(${JSON.stringify(text)})`;

export { Key };
