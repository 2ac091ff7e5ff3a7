import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import type { JsonRecord } from '../../native/hostCommands';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession } from '../../../test/sessionFixture';
import { sendQueuedSales } from './offlineQueue';

const server = startServiceServer();

/** The ledger's rows of one account, changed member by member as `ledger_record` does. */
let rows: JsonRecord[] = [];
const host = installFakeHost(() => {
  rows = [];
  return new FakeHost({
    ledger_open: () => structuredClone(rows),
    ledger_record: ({ entry }) => {
      const change = entry as JsonRecord;
      const row = rows.find((r) => r.key === change.key);
      if (!row) throw 'no such sale';
      Object.assign(row, structuredClone(change));
      return structuredClone(row);
    },
  });
});

const offlineSale = (key: string, time: number): JsonRecord => ({
  key,
  id: key,
  time,
  status: 'paid',
  request: {
    evento: { id: 105 },
    produtoList: [{ id: 501, quantidade: 1 }],
    offline: { reserva: 1, codigos: [key] },
  },
  offline: { reserveId: 1, codes: [key], soldAt: time },
});

describe('sending the offline sales', () => {
  it('sends the oldest first under its own key, keeps a refusal, and stops where no answer came', async () => {
    seedStoredSession(host());
    rows = [
      offlineSale('c', 300),
      offlineSale('a', 100),
      offlineSale('b', 200),
      offlineSale('d', 400),
    ];
    const sent: [string | null, unknown][] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, async ({ request }) => {
        const key = request.headers.get('Idempotency-Key');
        sent.push([key, ((await request.json()) as JsonRecord).offline]);
        if (key === 'a') return HttpResponse.json({ id: 91, numero: 100091 }, { status: 201 });
        if (key === 'b')
          return HttpResponse.json(
            { message: 'O código b já foi vendido no pedido 90!', errors: [] },
            { status: 400 },
          );
        return HttpResponse.error();
      }),
    );

    const report = await sendQueuedSales('caixa');

    expect(sent.map(([key]) => key)).toEqual(['a', 'b', 'c']);
    expect(sent[0]?.[1]).toEqual({ reserva: 1, codigos: ['a'] });
    const byKey = Object.fromEntries(rows.map((r) => [r.key, r]));
    expect(byKey.a).toMatchObject({ id: 91, numero: 100091, request: null });
    expect((byKey.a?.offline as JsonRecord).sentAt).toEqual(expect.any(Number));
    expect(byKey.b).toMatchObject({
      status: 'refused',
      refusal: 'O código b já foi vendido no pedido 90!',
    });
    expect(byKey.c?.request).not.toBeNull();
    expect(byKey.d?.request).not.toBeNull();
    expect(report).toEqual({ toSend: 2, refused: 1 });

    // The service answers again: what was left goes, and the refused one is not sent again.
    sent.length = 0;
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, ({ request }) =>
        HttpResponse.json(
          { id: request.headers.get('Idempotency-Key') === 'c' ? 92 : 93, numero: 1 },
          { status: 201 },
        ),
      ),
    );
    expect(await sendQueuedSales('caixa')).toEqual({ toSend: 0, refused: 1 });
  }, 90_000);
});
