// A service that refuses or drops the connection is told as a connection failure, never as a
// slow connection: only a request that ran out of time is "slow".
import assert from 'node:assert/strict';
import { createServer } from 'node:net';

import { accounts } from '../harness/journeys.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, fill, page_text, wait_for_text } from '../harness/ui.mjs';

// No sandbox: the service's address (127.0.0.1:4010) is free for the listeners below.
const scenario = e2e_suite(import.meta.url);

/**
 * A listener on the service's address that lets the web view's CORS preflight through and resets
 * the connection of the request itself once it comes.
 */
async function resetting_service() {
  const server = createServer((socket) =>
    socket.on('data', (bytes) => {
      if (!bytes.toString('latin1').startsWith('OPTIONS ')) return socket.resetAndDestroy();
      socket.write(
        'HTTP/1.1 204 No Content\r\nAccess-Control-Allow-Origin: *\r\n' +
          'Access-Control-Allow-Methods: GET, POST, PUT, PATCH, DELETE\r\n' +
          'Access-Control-Allow-Headers: *\r\nAccess-Control-Max-Age: 600\r\n\r\n',
      );
    }),
  );
  await new Promise((resolve) => server.listen(4010, '127.0.0.1', resolve));
  return server;
}

for (const [kind, start] of [
  ['refused', async () => null],
  ['reset', resetting_service],
]) {
  scenario(
    `a ${kind} connection at login says the server could not be reached, not that it is slow`,
    async (run) => {
      const service = await start();
      try {
        const driver = await run.launch();
        await fill(driver, 'Usuário:', accounts.box_office.username);
        await fill(driver, 'Senha:', accounts.box_office.password);
        await click_button(driver, 'Entrar');
        // Seven tries over about a minute, then the alert.
        await wait_for_text(driver, 'Ops, há algo errado! :(', { timeout_ms: 90000 });
        const text = await page_text(driver);
        // The web view says only "Load failed" for both: the client cannot tell them apart there.
        assert.match(text, /Não foi possível conectar com o servidor/);
        assert.doesNotMatch(text, /lenta|Tempo de conexão excedido/);
      } finally {
        service?.close();
      }
    },
    { timeout_ms: 150000 },
  );
}
