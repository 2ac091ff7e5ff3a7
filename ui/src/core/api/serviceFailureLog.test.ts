import { afterEach, expect, it } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { setHostBridge } from '../../native';
import { logServiceFailure } from './serviceFailureLog';

afterEach(() => setHostBridge(null));

it('tells method, path without its query, status and time; nothing else of the request', async () => {
  const host = new FakeHost();
  setHostBridge(host);
  const cases = [
    {
      failure: {
        config: {
          method: 'get',
          url: '/cadastros?documento=12345678909',
          _startedAt: 1000,
          headers: { Authorization: 'Bearer secret' },
        },
        response: { status: 500 },
      },
      line: 'service: GET /cadastros 500 in 250 ms',
    },
    {
      failure: {
        config: { method: 'post', url: '/pedidos', _startedAt: 1200 },
        code: 'ECONNABORTED',
      },
      line: 'service: POST /pedidos ECONNABORTED in 50 ms',
    },
    { failure: { message: 'no request' }, line: null },
  ];
  for (const { failure } of cases) logServiceFailure(failure, 1250);
  await Promise.resolve();
  expect(host.callsOf('write_log').map((call) => call.args)).toEqual(
    cases.filter((c) => c.line).map((c) => ({ level: 'error', message: c.line })),
  );
});
