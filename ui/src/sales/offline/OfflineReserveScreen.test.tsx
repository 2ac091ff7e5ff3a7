import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { PRODUCT_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import type { Product } from '../../catalog/product/productTypes';
import { loggedState, makeEvent } from '../../catalog/testing/catalogFixtures';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { OfflineReserveScreen } from './OfflineReserveScreen';
import { NOT_SAVED_TEXT } from './offlineSlice';
import type { OfflineReserve } from './offlineTypes';

const server = startServiceServer();

/** The ledger's reserve commands over one reserve in memory; `writable` false fails the write. */
function ledgerHost() {
  const ledger = { reserve: null as OfflineReserve | null, writable: true };
  const host = new FakeHost({
    ledger_reserve_record: (args) => {
      if (!ledger.writable) throw 'database or disk is full';
      ledger.reserve = structuredClone(args.reserve as unknown as OfflineReserve);
      return structuredClone(ledger.reserve);
    },
    ledger_reserve_current: () => structuredClone(ledger.reserve),
    ledger_reserve_returned: (args) => {
      const codes = args.codes as string[];
      for (const unit of ledger.reserve?.units ?? [])
        if (codes.includes(unit.code)) unit.state = 'returned';
      return structuredClone(ledger.reserve);
    },
  });
  return { host, ledger };
}

let ledger = ledgerHost();
const host = installFakeHost(() => {
  ledger = ledgerHost();
  return ledger.host;
});

const product = (id: number, nome: string): Product => ({
  id,
  nome,
  valor: 5,
  estoque: 100,
  categoria: { id: 1, nome: 'Bebidas' },
  imagem: null,
});
const PRODUCTS = [product(501, 'Água mineral'), product(502, 'Refrigerante')];

/** The service's answer for a reserve of `count` units of product 501. */
function reserveAnswer(count: number, validade = new Date(Date.now() + 3_600_000)) {
  return {
    id: 7,
    evento: { id: 42, titulo: 'Festa' },
    validade: validade.toISOString(),
    status: 'ativa',
    voucherList: Array.from({ length: count }, (_, i) => ({
      id: i + 1,
      codigo: `CODE${i + 1}`,
      valor: 5,
      evento: { id: 42, nome: 'Festa', tipo: 1, data: '03/01/2027', hora: '20:00' },
      produto: { id: 501, nome: 'Água mineral' },
      situacao: 'reservado',
      pedido: null,
    })),
  };
}

function show(offline: Partial<RootState['offline']> = {}) {
  const event = makeEvent({ id: 42 });
  const base = setupStore().getState();
  const preloadedState = {
    ...loggedState(),
    app: { ...base.app, appMode: PRODUCT_MODULE },
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: null,
      error: null,
    },
    product: { status: 'ready', products: PRODUCTS, error: null },
    offline: { ...base.offline, status: 'ready', ...offline },
  } as Partial<RootState>;
  return renderWithProviders(<OfflineReserveScreen />, { preloadedState, route: '/sales/offline' });
}

describe('OfflineReserveScreen', { timeout: 20_000 }, () => {
  it('reserves the chosen quantities, keeps every code in the ledger, then gives the unsold back', async () => {
    const user = userEvent.setup();
    const requests: unknown[] = [];
    server.use(
      http.post(`${SERVICE_URL}/eventos/42/reservas-offline`, async ({ request }) => {
        requests.push(await request.json());
        return HttpResponse.json(reserveAnswer(3), { status: 201 });
      }),
      http.post(`${SERVICE_URL}/reservas-offline/7/devolucao`, async ({ request }) => {
        requests.push(await request.json());
        return HttpResponse.json({ ...reserveAnswer(3), status: 'encerrada' });
      }),
    );
    show();
    const reserve = screen.getByRole('button', { name: 'Reservar' });
    expect(reserve).toBeDisabled();
    const water = screen.getByRole('group', { name: 'Água mineral' });
    for (let i = 0; i < 3; i++)
      await user.click(within(water).getByRole('button', { name: 'Aumentar' }));
    await user.click(reserve);

    expect(await screen.findByText('Reserva pronta para vender offline')).toBeInTheDocument();
    expect(requests[0]).toEqual({ produtoList: [{ id: 501, quantidade: 3 }] });
    expect(ledger.ledger.reserve?.units.map((u) => u.code)).toEqual(['CODE1', 'CODE2', 'CODE3']);
    const row = screen.getByRole('row', { name: /Água mineral/ });
    expect(
      within(row)
        .getAllByRole('cell')
        .map((c) => c.textContent),
    ).toEqual(['Água mineral', '3', '3']);

    await user.click(screen.getByRole('button', { name: 'Devolver reserva' }));
    await user.click(await screen.findByRole('button', { name: 'Confirmar' }));
    await waitFor(() => expect(requests[1]).toEqual({ codigos: ['CODE1', 'CODE2', 'CODE3'] }));
    expect(await screen.findByRole('button', { name: 'Reservar' })).toBeInTheDocument();
    expect(host().callsOf('ledger_reserve_returned')[0]?.args).toMatchObject({
      reserveId: 7,
      codes: ['CODE1', 'CODE2', 'CODE3'],
    });
  });

  it('gives the codes straight back when the ledger cannot keep them, and says so', async () => {
    const user = userEvent.setup();
    const returned: unknown[] = [];
    ledger.ledger.writable = false;
    server.use(
      http.post(`${SERVICE_URL}/eventos/42/reservas-offline`, () =>
        HttpResponse.json(reserveAnswer(2), { status: 201 }),
      ),
      http.post(`${SERVICE_URL}/reservas-offline/7/devolucao`, async ({ request }) => {
        returned.push(await request.json());
        return HttpResponse.json(reserveAnswer(2));
      }),
    );
    show();
    const water = screen.getByRole('group', { name: 'Água mineral' });
    await user.click(within(water).getByRole('button', { name: 'Aumentar' }));
    await user.click(screen.getByRole('button', { name: 'Reservar' }));
    expect(await screen.findByText(NOT_SAVED_TEXT)).toBeInTheDocument();
    expect(returned).toEqual([{ codigos: ['CODE1', 'CODE2'] }]);
    expect(screen.queryByText('Reserva pronta para vender offline')).not.toBeInTheDocument();
  });

  it.each([404, 405])(
    'says offline sales are not available when the service answers %i',
    async (status) => {
      const user = userEvent.setup();
      server.use(
        http.post(`${SERVICE_URL}/eventos/42/reservas-offline`, () =>
          HttpResponse.json({ message: 'Recurso não encontrado.', errors: [] }, { status }),
        ),
      );
      show();
      const water = screen.getByRole('group', { name: 'Água mineral' });
      await user.click(within(water).getByRole('button', { name: 'Aumentar' }));
      await user.click(screen.getByRole('button', { name: 'Reservar' }));
      expect(await screen.findByText('Venda offline indisponível')).toBeInTheDocument();
      expect(screen.queryByRole('button', { name: 'Reservar' })).not.toBeInTheDocument();
    },
  );

  it('shows an expired reserve as sold from no more, with nothing left', () => {
    const expired = reserveAnswer(2, new Date(Date.now() - 1000));
    show({
      reserve: {
        id: 7,
        eventId: 42,
        event: 'Festa',
        module: 'product',
        validUntil: Date.parse(expired.validade),
        units: expired.voucherList.map((v) => ({
          code: v.codigo,
          itemKey: 'product:501',
          name: 'Água mineral',
          value: 5,
          state: 'reserved' as const,
          record: {},
        })),
      },
    });
    expect(screen.getByText(/^Reserva vencida em/)).toBeInTheDocument();
    const row = screen.getByRole('row', { name: /Água mineral/ });
    expect(
      within(row)
        .getAllByRole('cell')
        .map((c) => c.textContent),
    ).toEqual(['Água mineral', '2', '0']);
  });
});
