import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { setupStore } from '../../app/store';
import { closeCashier } from '../../cashier/cashierSlice';
import { loggedState } from '../../catalog/testing/catalogFixtures';
import type { JsonRecord } from '../../native/hostCommands';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession } from '../../../test/sessionFixture';
import { closingWaitsText } from './offlineSlice';
import type { OfflineReserve, ReserveUnit } from './offlineTypes';

const server = startServiceServer();
let rows: JsonRecord[] = [];
const host = installFakeHost(() => {
  rows = [];
  return new FakeHost({
    ledger_open: () => structuredClone(rows),
    ledger_record: ({ entry }) => {
      const change = entry as JsonRecord;
      const row = rows.find((r) => r.key === change.key);
      Object.assign(row ?? {}, structuredClone(change));
      return structuredClone(row ?? change);
    },
    ledger_reserve_returned: ({ codes }) => ({ returned: codes as string[] }),
  });
});

const unit = (code: string, state: ReserveUnit['state']): ReserveUnit => ({
  code,
  itemKey: 'product:501',
  name: 'Água',
  value: 5,
  state,
  record: {},
});
const RESERVE: OfflineReserve = {
  id: 7,
  eventId: 105,
  event: 'Bar',
  module: 'product',
  validUntil: Date.now() + 3_600_000,
  units: [unit('S1', 'sold'), unit('S2', 'sold'), unit('U1', 'reserved'), unit('U2', 'reserved')],
};

describe("the register's closing", () => {
  it('waits until every offline sale is sent, then gives the unsold codes back and closes', async () => {
    seedStoredSession(host());
    rows = [
      {
        key: 'k1',
        time: 1,
        status: 'paid',
        request: { evento: { id: 105 } },
        offline: { reserveId: 7, codes: ['S1', 'S2'], soldAt: 1 },
      },
    ];
    const calls: string[] = [];
    server.use(
      http.post(`${SERVICE_URL}/pedidos`, () => HttpResponse.error()),
      http.put(`${SERVICE_URL}/caixas`, () => {
        calls.push('close');
        return HttpResponse.json({ status: 'fechado', valor: 0 });
      }),
      http.post(`${SERVICE_URL}/reservas-offline/7/devolucao`, async ({ request }) => {
        calls.push(`return ${JSON.stringify(await request.json())}`);
        return HttpResponse.json({ id: 7, validade: new Date().toISOString(), voucherList: [] });
      }),
    );
    const base = setupStore().getState();
    const store = setupStore({
      ...loggedState(),
      offline: { ...base.offline, reserve: RESERVE, toSend: 1 },
    });

    const refused = await store.dispatch(closeCashier());
    expect(refused.payload).toBe(closingWaitsText(1));
    expect(closingWaitsText(2)).toBe(
      'O caixa só fecha depois que as vendas offline forem enviadas ao servidor: faltam 2.',
    );
    expect(calls).toEqual([]);

    server.use(
      http.post(`${SERVICE_URL}/pedidos`, () =>
        HttpResponse.json({ id: 5, numero: 100005 }, { status: 201 }),
      ),
    );
    const closed = await store.dispatch(closeCashier());
    expect(closeCashier.fulfilled.match(closed)).toBe(true);
    expect(calls).toEqual(['return {"codigos":["U1","U2"]}', 'close']);
    expect(store.getState().offline.toSend).toBe(0);
  });
});
