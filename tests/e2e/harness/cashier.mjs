// Steps of the cash register, written as the operator does them.
import { Key } from 'selenium-webdriver';

/**
 * Types a whole amount in reais in the visible money field (placeholder "R$ 0,00"), the open
 * dialog's first, and waits until the field shows it; a field replaced meanwhile is typed again.
 */
export async function type_amount(driver, reais) {
  // Decimals may be filled in only when the field loses focus.
  const shown = [`R$ ${reais}`, `R$ ${reais},00`];
  let last = null;
  let attempts = 0;
  await driver.wait(
    async () => {
      const input = await driver.executeScript(`
        const visible = (el) => el.getBoundingClientRect().width > 0;
        const inputs = (root) => [...root.querySelectorAll('input[placeholder="R$ 0,00"]')].filter(visible);
        const dialogs = [...document.querySelectorAll('[role="dialog"]')].reverse();
        for (const dialog of dialogs) { const [found] = inputs(dialog); if (found) return found; }
        return inputs(document)[0] ?? null;`);
      if (input === null) return false;
      try {
        last = await input.getAttribute('value');
        if (shown.includes(last)) return true;
        attempts += 1;
        if (attempts > 1) console.log(`cashier e2e: typing ${reais} again (field showed ${last})`);
        await input.click();
        await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
        await input.sendKeys(reais);
        last = await input.getAttribute('value');
        return shown.includes(last);
      } catch (error) {
        if (error.name === 'StaleElementReferenceError') return false;
        throw error;
      }
    },
    20000,
    () => `the money field shows ${last}, not ${shown[1]}`,
  );
}
