// What the operator does at the terminal, by the texts on the screen: sell waters at the bar,
// answer what the checkout shows after a fault, and print what "Vendas do dia" offers. Every
// page script answers a plain value: the automation keeps each element it hands out alive until
// the page navigates, and this application never navigates.
import { setTimeout as sleep } from "node:timers/promises";

import { accounts, log_in } from "../../tests/e2e/harness/journeys.mjs";
import { open_sale_screen, wait_for_labelled_text } from "../../tests/e2e/harness/sales.mjs";
import {
  click_named,
  current_route,
  fill,
  text_shown,
  wait_for_route,
} from "../../tests/e2e/harness/ui.mjs";

export const WATER = "Água mineral 500 ml";
export const EVENT = "Bar do Festival";
export const SALE_DONE = "Venda finalizada com sucesso!";
export const NOT_REGISTERED = "Não foi possível registrar a venda!";
export const UNKNOWN_OUTCOME = "o pedido pode já ter sido registrado";
export const PRINT_FAILED = "A impressão falhou!";
export const UNPRINTED_NOTICE = "Há vendas pagas que não foram impressas.";
export const JOURNAL_FAILURE = "O registro das vendas deste terminal não pôde ser gravado";
export const SAME_CART = "Há uma venda";
export const FIRST_PAGE_LABEL = "Primeira página a imprimir";

// In the page: the visible buttons, those of the open dialogs first (the newest first), each
// with its text as written (textContent: the uppercase style is not the text) and whether it is
// enabled; with a pattern source in arguments[0], clicks the first enabled one matching it in
// full instead and answers whether it did.
const buttons_script = `
  const pattern = arguments[0] ? new RegExp('^(?:' + arguments[0] + ')$') : null;
  const visible = (el) => {
    const box = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.opacity !== '0';
  };
  const roots = [...document.querySelectorAll('[role="dialog"], [role="alertdialog"]')].reverse();
  roots.push(document.body);
  const all = roots.flatMap((root) => [...root.querySelectorAll('button')].filter(visible));
  const listed = all.map((b) => ({
    button: b,
    text: b.textContent.replace(/\\s+/g, ' ').trim(),
    enabled: !b.disabled && !b.hasAttribute('data-loading'),
  }));
  if (!pattern) return listed.map(({ text, enabled }) => ({ text, enabled }));
  const found = listed.find((b) => b.enabled && pattern.test(b.text));
  if (!found) return false;
  found.button.click();
  return true;
`;

export const buttons = (driver) => driver.executeScript(buttons_script, null);

/** Clicks the button whose whole text matches `pattern` (a RegExp source) once it is enabled. */
export async function press(driver, pattern, timeout_ms = 20000) {
  await driver.wait(
    async () => (await driver.executeScript(buttons_script, pattern)) === true,
    timeout_ms,
    `no button /${pattern}/`,
  );
}

/** Whether any of `texts` is shown now; answers the first one shown, or null. */
export async function shown_of(driver, texts) {
  for (const text of texts) if (await text_shown(driver, text)) return text;
  return null;
}

/** Waits until one of `texts` shows; answers it, or null after `timeout_ms`. */
export async function first_shown(driver, texts, timeout_ms) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    const found = await shown_of(driver, texts);
    if (found || Date.now() > deadline) return found;
    await sleep(200);
  }
}

const money = (reais) => `R$ ${reais.toFixed(2).replace(".", ",")}`;

/** From the login screen to the product screen of the bar's event. */
export async function open_bar(driver) {
  await log_in(driver, accounts.bar);
  await to_sale_screen(driver);
}

/** From wherever the login left the operator (event list or home) to the product screen. */
export async function to_sale_screen(driver) {
  if (await first_shown(driver, ["Selecione o evento que deseja utilizar."], 3000)) {
    await driver.wait(
      async () => (await text_shown(driver, EVENT)) && (await click_event(driver)),
      20000,
      "event not chosen",
    );
  }
  await open_sale_screen(driver, "products");
}

const click_event = (driver) =>
  driver.executeScript(
    `const el = [...document.querySelectorAll('*')].find((e) =>
       e.children.length === 0 && e.textContent.trim() === arguments[0] && e.offsetParent !== null);
     if (!el) return false;
     el.click();
     return true;`,
    EVENT,
  );

/** After a start: logs in when the login screen shows (a session may have been kept). */
export async function log_in_if_asked(driver) {
  const deadline = Date.now() + 40000;
  for (;;) {
    if ((await current_route(driver)) === "/login") {
      await log_in(driver, accounts.bar);
      return;
    }
    if (await shown_of(driver, ["Vendas do dia", "Selecione o evento que deseja utilizar."]))
      return;
    if (Date.now() > deadline) throw new Error("neither the login nor a home screen shown");
    await sleep(200);
  }
}

/** Puts `waters` waters in the cart. */
export async function fill_cart(driver, waters) {
  for (let unit = 0; unit < waters; unit += 1) await click_named(driver, WATER);
  await wait_for_labelled_text(driver, "Total do pedido", money(5 * waters));
}

/**
 * "Pagamento" on the cart in hand: answers "methods" when the payment methods show, "same-cart"
 * when the terminal first shows an earlier attempt of this cart.
 */
export async function start_payment(driver, waters) {
  await wait_for_labelled_text(driver, "Total do pedido", money(5 * waters));
  await press(driver, "Pagamento");
  const seen = await first_shown(driver, [SAME_CART, "Resumo da Venda"], 20000);
  if (seen === SAME_CART) return "same-cart";
  if (seen === null) throw new Error("neither the payment methods nor an earlier attempt shown");
  return "methods";
}

/** Cash, then "Confirmar": the moment the sale is finished at the terminal. */
export async function pay_cash(driver) {
  await press(driver, "Dinheiro");
  await first_shown(driver, ["Pagamento em dinheiro"], 20000);
  await press(driver, "Confirmar");
  return Date.now();
}

/**
 * Waits for the first print of the sale result view to end: "printed", "failed" (with the
 * failure's text), or "stuck" when it is still printing after `timeout_ms`.
 */
export async function wait_print_outcome(driver, timeout_ms = 60000) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    // The print button stays disabled (or loading) while a print runs.
    const shown = await buttons(driver);
    const idle = shown.filter((b) => b.enabled).map((b) => b.text);
    if (shown.some((b) => b.text === "Voucher impresso!") || idle.includes("Reimprimir voucher")) {
      return { outcome: "printed" };
    }
    if (idle.some((t) => /^(Imprimir|Tentar imprimir)/.test(t))) {
      if (await text_shown(driver, PRINT_FAILED))
        return { outcome: "failed", text: await failure_text(driver) };
      return { outcome: "not-printed" };
    }
    if (Date.now() > deadline) return { outcome: "stuck" };
    await sleep(250);
  }
}

const failure_text = (driver) =>
  driver.executeScript(
    `const alert = [...document.querySelectorAll('[role="alert"], .mantine-Alert-root')].find(
       (a) => a.textContent.includes(arguments[0]));
     return alert ? alert.textContent.replace(/\\s+/g, ' ').trim() : '';`,
    PRINT_FAILED,
  );

const OFFER =
  /^(Imprimir|Imprimir voucher|Tentar imprimir|Imprimir as \d+ páginas que faltam|Imprimir a página que falta)$/;

/** The first print the screen offers: a page chooser, or the text of its print button (or null). */
export async function offer_on_screen(driver) {
  if (await text_shown(driver, FIRST_PAGE_LABEL)) return { chooser: true, offer: null };
  const texts = (await buttons(driver)).filter((b) => b.enabled).map((b) => b.text);
  return { chooser: false, offer: texts.find((t) => OFFER.test(t)) ?? null };
}

/**
 * The print offer on screen (sale result view or a sale's detail), handled as an operator who
 * looks at the paper: `missing_first` is the first page of the sale that did not come out (null
 * when all did). A page chooser is set to it; an offer from a page is taken as it stands; with
 * every page out the operator prints nothing. Answers the button pressed, or null.
 */
export async function print_offer(driver, missing_first) {
  if (missing_first === null) return null;
  const { chooser, offer } = await offer_on_screen(driver);
  if (chooser) {
    await fill(driver, FIRST_PAGE_LABEL, String(missing_first));
    await sleep(300);
    const chosen = (await buttons(driver))
      .map((b) => b.text)
      .find((t) => /^Imprimir (da página|a página) \d+/.test(t));
    if (!chosen) return null;
    await press(driver, escape(chosen));
    return chosen;
  }
  if (!offer) return null;
  await press(driver, escape(offer));
  return offer;
}

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** "Nova venda" until the cart is empty again; false when the terminal refuses it. */
export async function new_sale(driver) {
  await press(driver, "Nova venda", 10000).catch(() => {});
  return (await first_shown(driver, ["Nenhum item foi adicionado!"], 5000)) !== null;
}

/** Opens "Vendas do dia" the way its button does. */
export async function open_day_sales(driver) {
  await driver.executeScript("window.location.hash = '#/sales/day'");
  await wait_for_route(driver, "/sales/day");
}

/** Opens the day's sale numbered `numero` (its row). */
export async function open_day_sale(driver, numero) {
  await driver.wait(
    async () =>
      await driver.executeScript(
        `const cell = [...document.querySelectorAll('td')].find(
           (td) => td.textContent.trim() === arguments[0] && td.offsetParent !== null);
         if (!cell) return false;
         cell.click();
         return true;`,
        String(numero),
      ),
    20000,
    `sale ${numero} not listed`,
  );
  await first_shown(driver, ["Resumo do pedido"], 10000);
}

/** Closes the open sale detail. */
export async function close_detail(driver) {
  await driver.executeScript("document.querySelector('.mantine-Modal-close')?.click();");
  await sleep(400);
}
