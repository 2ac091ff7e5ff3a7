import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CustomerScreen } from '../../catalog/customer/CustomerScreen';
import { OFFLINE_CUSTOMER_TEXT } from '../../catalog/customer/typedCustomer';
import type { Customer } from '../../catalog/customer/customerTypes';
import { connectionRetries } from '../../core/api/connectionRetries';
import type { JsonRecord } from '../../native/hostCommands';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { orderEndpoint, orderRecord, payWhole, settled } from '../testing/orderFixtures';
import { product, saleStore } from '../testing/salesFixtures';
import { setOfflineReserve } from './offlineSlice';
import type { OfflineReserve } from './offlineTypes';

const server = startServiceServer();
const sales: JsonRecord[] = [];
installFakeHost(() => {
  sales.length = 0;
  return new FakeHost({
    ledger_offline_sale: ({ entry }) => {
      sales.push(entry as JsonRecord);
      return entry;
    },
  });
});
afterEach(() => connectionRetries.reached());

/** Every request to the service's registrations, as method and path. */
let customerRequests: string[] = [];
beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  customerRequests = [];
  server.use(
    http.all(`${SERVICE_URL}/cadastros*`, ({ request }) => {
      const url = new URL(request.url);
      customerRequests.push(`${request.method} ${url.pathname}${url.search}`);
      if (request.method === 'GET') return HttpResponse.json([]);
      return HttpResponse.json({ id: 88 }, { status: 201 });
    }),
  );
});

const RESERVE: OfflineReserve = {
  id: 7,
  eventId: 42,
  event: 'Festival de Inverno',
  module: 'product',
  validUntil: Date.now() + 3_600_000,
  units: [
    {
      code: 'P1',
      itemKey: 'product:501',
      name: 'Água',
      value: 10,
      state: 'reserved',
      record: { codigo: 'P1', valor: 10, produto: { id: 501, nome: 'Água' } },
    },
  ],
};
const TYPED: Customer = {
  cpf_cnpj: '52998224725',
  nome: 'Ana Souza',
  email: '',
  celular: '11912345678',
};

function offlineSale(customer: Customer | null) {
  const store = saleStore({
    module: 'product',
    items: [{ product: product(501), quantity: 1 }],
    customer,
  });
  store.dispatch(setOfflineReserve(RESERVE));
  return store;
}

describe('the customer step offline', { timeout: 20_000 }, () => {
  it('takes the buyer as typed without asking the service, and says so', async () => {
    connectionRetries.unreached();
    const user = userEvent.setup();
    const store = offlineSale(null);
    renderWithProviders(<CustomerScreen />, { store });

    expect(screen.getByText(OFFLINE_CUSTOMER_TEXT)).toBeInTheDocument();
    await user.type(screen.getByRole('textbox', { name: 'CPF ou CNPJ' }), TYPED.cpf_cnpj);
    await user.type(await screen.findByRole('textbox', { name: 'Nome' }), 'ana souza');
    await user.type(screen.getByRole('textbox', { name: 'Celular' }), '11912345678');
    const confirm = screen.getByRole('button', { name: 'CONFIRMAR' });
    await waitFor(() => expect(confirm).toBeEnabled());
    await user.click(confirm);

    expect(store.getState().customer.activeCustomer).toEqual(TYPED);
    expect(customerRequests).toEqual([]);
  });

  it('online, says nothing of it and looks the buyer up', async () => {
    const user = userEvent.setup();
    renderWithProviders(<CustomerScreen />, { store: offlineSale(null) });
    expect(screen.queryByText(OFFLINE_CUSTOMER_TEXT)).not.toBeInTheDocument();
    await user.type(screen.getByRole('textbox', { name: 'CPF ou CNPJ' }), TYPED.cpf_cnpj);
    await screen.findByRole('textbox', { name: 'Nome' });
    expect(customerRequests).toEqual([`GET /v2/pdv/cadastros?cpf_cnpj=${TYPED.cpf_cnpj}`]);
  });
});

describe('a typed buyer in the sale', () => {
  it('offline, travels in the order request the ledger keeps to send', async () => {
    connectionRetries.unreached();
    const store = offlineSale(TYPED);
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));

    expect(sales).toHaveLength(1);
    expect(sales[0].request).toMatchObject({
      cadastro: {
        id: null,
        cpf_cnpj: TYPED.cpf_cnpj,
        nome: 'Ana Souza',
        email: '',
        celular: '11912345678',
      },
      offline: { reserva: 7, codigos: ['P1'] },
    });
    expect(customerRequests).toEqual([]);
  });

  it('with the service back before the sale leaves, is registered first and sold to by id', async () => {
    const bodies = orderEndpoint(server, [{ status: 201, body: orderRecord() }]);
    const store = offlineSale(TYPED);
    await payWhole(store);
    await vi.waitFor(() => expect(settled(store)).toBe(true));

    expect(customerRequests).toEqual([
      `GET /v2/pdv/cadastros?cpf_cnpj=${TYPED.cpf_cnpj}`,
      'POST /v2/pdv/cadastros',
    ]);
    expect(JSON.parse(bodies[0]).cadastro).toEqual({ id: 88, cpf_cnpj: TYPED.cpf_cnpj });
    expect(sales).toEqual([]);
  });
});
