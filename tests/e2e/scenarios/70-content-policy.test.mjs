// The UI document's content security policy, in the real window: the page reaches the ticketing
// service and its own origin, and nothing else — no connection, no script, no frame elsewhere —
// while the host's bridge still answers it.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';

import { e2e_suite } from '../harness/suite.mjs';
import { invoke_from_page, wait_for_route } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

/** A server on another loopback address that counts every connection made to it. */
async function start_foreign_server() {
  let connections = 0;
  const server = createServer((request, answer) => {
    answer.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' });
    answer.end('window.__foreign_script_ran = true;');
  });
  server.on('connection', () => {
    connections += 1;
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.2', resolve));
  return {
    origin: `http://127.0.0.2:${server.address().port}`,
    connections: () => connections,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

scenario('the page talks to the service and nothing else', async (run) => {
  const foreign = await start_foreign_server();
  try {
    const driver = await run.launch();
    await wait_for_route(driver, '/login');

    const seen = await driver.executeAsyncScript(
      `const [service, foreign, done] = arguments;
       const violations = [];
       document.addEventListener('securitypolicyviolation', (event) =>
         violations.push(event.effectiveDirective));
       const outcome = (promise) => promise.then(() => 'reached', () => 'blocked');
       (async () => {
         const service_fetch = await outcome(fetch(service + '/v2/pdv/health-of-the-policy'));
         const foreign_fetch = await outcome(fetch(foreign + '/customers'));

         const inline = document.createElement('script');
         inline.textContent = 'window.__inline_script_ran = true;';
         document.body.append(inline);

         const remote = document.createElement('script');
         remote.src = foreign + '/script.js';
         document.body.append(remote);

         const frame = document.createElement('iframe');
         frame.src = foreign + '/frame';
         document.body.append(frame);

         await new Promise((resolve) => setTimeout(resolve, 1500));
         done({
           service_fetch,
           foreign_fetch,
           inline_ran: window.__inline_script_ran === true,
           remote_ran: window.__foreign_script_ran === true,
           violations: [...new Set(violations)].sort(),
         });
       })();`,
      run.sandbox.origin,
      foreign.origin,
    );

    assert.equal(seen.service_fetch, 'reached', 'the ticketing service is reachable');
    assert.equal(seen.foreign_fetch, 'blocked');
    assert.equal(seen.inline_ran, false, 'an injected inline script ran');
    assert.equal(seen.remote_ran, false, 'a script from another origin ran');
    for (const directive of ['connect-src', 'frame-src']) {
      assert.ok(seen.violations.includes(directive), `no ${directive} report: ${seen.violations}`);
    }
    assert.ok(
      seen.violations.some((directive) => directive.startsWith('script-src')),
      `no script-src report: ${seen.violations}`,
    );
    assert.equal(foreign.connections(), 0, 'the page connected to another origin');

    // The bridge answers the document as before.
    const info = await invoke_from_page(driver, 'get_system_info');
    assert.equal(info.ok, true, info.error);
    assert.equal(info.value.app.version, '0.0.1');
  } finally {
    await foreign.stop();
  }
});
