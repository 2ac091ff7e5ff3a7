// One product sale in the terminal's page, step by step, as page scripts that return a plain
// value: `driver` is anything with WebDriver's executeScript(script, ...args) and
// wait(condition, timeout_ms, message). Shared by the soak benchmarks.

// In the page: whether a visible element shows `text` (inside `selector` when given); with
// `click`, clicks the innermost such element (or its `selector` ancestor) when it is enabled.
export const text_script = `
  const [text, selector, click] = arguments;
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
    if (!has(root)) continue;
    const innermost = [...root.querySelectorAll('*')].filter((el) => has(el) && ![...el.children].some(has));
    for (let el of innermost) {
      if (selector) el = el.closest(selector);
      if (!el || !visible(el)) continue;
      if (!click) return true;
      if (el.disabled || el.getAttribute('aria-disabled') === 'true') return false;
      el.click();
      return true;
    }
  }
  return false;
`;

// In the page: clicks the visible control named `name` (aria-label).
const click_named_script = `
  const el = [...document.querySelectorAll('[aria-label]')].find(
    (e) => e.getAttribute('aria-label') === arguments[0] && e.offsetParent !== null && !e.disabled);
  if (!el) return false;
  el.click();
  return true;
`;

let page_scripts = 0; // the sales' own page scripts, polls included
/** How many page scripts the sales have run so far, polls included. */
export const page_scripts_run = () => page_scripts;
async function until(driver, script, args, what, timeout_ms = 20000) {
  await driver.wait(async () => {
    page_scripts += 1;
    return (await driver.executeScript(script, ...args)) === true;
  }, timeout_ms, what);
}
export const shown = (driver, text) => until(driver, text_script, [text, null, false], `"${text}" not shown`);
const press = (driver, text) =>
  until(driver, text_script, [text, 'button,[role="button"]', true], `no button "${text}"`);
const press_named = (driver, name) => until(driver, click_named_script, [name], `no control "${name}"`);

/** One sale on the product screen, from the first tile to "Nova venda" and the empty cart. */
export async function sell(driver, printer, product) {
  const since = printer.pages().length;
  await press_named(driver, product);
  // "Pagamento" is enabled once the cart holds the product.
  await press(driver, "Pagamento");
  await shown(driver, "Resumo da Venda");
  await press(driver, "Cartão de crédito");
  // A card payment is recorded once the operator confirms the amount to charge.
  await shown(driver, "Cobre R$");
  await press(driver, "Confirmar");
  await shown(driver, "Venda finalizada com sucesso!");
  await printer.wait_for_pages(1, { since, timeout_ms: 30000 });
  await shown(driver, "Reimprimir");
  await press(driver, "Nova venda");
  await shown(driver, "Nenhum item foi adicionado!");
}

