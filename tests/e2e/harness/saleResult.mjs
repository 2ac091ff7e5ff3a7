// Steps of the sale result journeys: the print jobs the page sends, the PIN entry, and the
// sandbox's admin controls (faults, instant-transfer payments, recorded reprints).
import { By, Key, until } from 'selenium-webdriver';

/**
 * From now on the page keeps a copy of every job it sends to the host's `print` command (the
 * command itself still runs): `reimpressao` and the other members the host does not print can
 * then be checked.
 */
export async function record_print_jobs(driver) {
  await driver.executeScript(`
    if (window.__printJobs) return;
    // Held by the page, so the handler object (and the wrapper set on it) is never collected
    // and handed out afresh without it.
    const handler = (window.__pdvHandler = window.webkit.messageHandlers.pdv);
    window.__printJobs = [];
    const send = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      if (message && message.cmd === 'print') {
        const { payload } = message.args;
        // The page sends the job whole; a text is the job as JSON.
        window.__printJobs.push((typeof payload === 'string' ? JSON.parse(payload) : payload).job);
      }
      return send(message);
    };
  `);
}

/** The jobs sent since record_print_jobs, oldest first. */
export async function recorded_print_jobs(driver) {
  return await driver.executeScript('return window.__printJobs ?? [];');
}

/** Replaces what the PIN entry of the open PIN dialog holds with `keys`, typed one by one. */
export async function type_pin(driver, keys) {
  const input = await driver.wait(
    until.elementLocated(By.css('input[aria-label="PIN"]')),
    20000,
    'PIN entry not shown',
  );
  await driver.wait(until.elementIsVisible(input), 20000);
  await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await input.sendKeys(keys);
}

async function admin(origin, method, path, body) {
  const answer = await fetch(`${origin}/__admin${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await answer.text();
  if (!answer.ok) throw new Error(`sandbox ${method} ${path} answered ${answer.status}: ${text}`);
  return text === '' ? null : JSON.parse(text);
}

export const sandbox_admin = (sandbox) => ({
  /** The next `count` requests matching answer otherwise (see the sandbox README). */
  add_fault: (fault) => admin(sandbox.origin, 'POST', '/faults', fault),
  /** Pays a waiting instant-transfer order. */
  pay_order: (id) => admin(sandbox.origin, 'POST', `/orders/${id}/pay`),
  /** Reprints recorded by the service, each with `pedido`, `motivo` and `ingresso`. */
  reprints: () => admin(sandbox.origin, 'GET', '/reprints'),
});
