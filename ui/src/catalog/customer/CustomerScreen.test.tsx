import type { UnknownAction } from '@reduxjs/toolkit';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore } from '../../app/store';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { loggedState } from '../testing/catalogFixtures';
import { customerBadgeText } from './customerBadgeText';
import { CustomerScreen } from './CustomerScreen';
import type { Customer } from './customerTypes';

const server = startServiceServer();
installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const VALID_CPF = '52998224725';

function showScreen(found: Customer[]) {
  const lookups: string[] = [];
  const registrations: unknown[] = [];
  server.use(
    http.get(`${SERVICE_URL}/cadastros`, ({ request }) => {
      lookups.push(String(new URL(request.url).searchParams.get('cpf_cnpj')));
      return HttpResponse.json(found);
    }),
    http.post(`${SERVICE_URL}/cadastros`, async ({ request }) => {
      registrations.push(await request.json());
      return HttpResponse.json({ id: 77 });
    }),
  );
  const store = setupStore(loggedState());
  const requested: boolean[] = [];
  const dispatch = store.dispatch;
  store.dispatch = ((action: UnknownAction) => {
    if (action.type === 'payment/setPaymentRequestCustomer')
      requested.push(action.payload as boolean);
    return dispatch(action);
  }) as typeof store.dispatch;
  renderWithProviders(<CustomerScreen />, { store });
  return { store, lookups, registrations, requested };
}

// Typing field by field is slow on a loaded machine.
describe('CustomerScreen', { timeout: 20_000 }, () => {
  it('looks a new buyer up on the eleventh digit and registers them once the form is complete', async () => {
    const user = userEvent.setup();
    const { store, lookups, registrations, requested } = showScreen([]);
    const field = screen.getByRole('textbox', { name: 'CPF ou CNPJ' });
    await user.type(field, VALID_CPF);
    expect(field).toHaveValue('529.982.247-25');
    const name = await screen.findByRole('textbox', { name: 'Nome' });
    expect(lookups).toEqual([VALID_CPF]);

    const confirm = screen.getByRole('button', { name: 'CONFIRMAR' });
    expect(confirm).toBeDisabled();
    await user.type(name, 'maria  silva');
    await user.click(screen.getByRole('textbox', { name: 'Celular' }));
    expect(screen.getByText('Digite o nome e sobrenome')).toBeInTheDocument();
    await user.clear(name);
    await user.type(name, 'maria da silva');
    await user.type(screen.getByRole('textbox', { name: 'Celular' }), '11987654321');
    await user.click(screen.getByRole('switch', { name: 'Enviar ingressos por e-mail' }));
    await user.type(await screen.findByRole('textbox', { name: 'E-mail' }), 'maria@exemplo');
    expect(confirm).toBeDisabled();
    await user.type(screen.getByRole('textbox', { name: 'E-mail' }), '.com');
    await waitFor(() => expect(confirm).toBeEnabled());
    await user.click(confirm);

    await waitFor(() => expect(requested).toEqual([false]));
    expect(registrations).toEqual([
      {
        cpf_cnpj: VALID_CPF,
        nome: 'Maria Da Silva',
        email: 'maria@exemplo.com',
        celular: '11987654321',
      },
    ]);
    expect(store.getState().customer.activeCustomer).toMatchObject({ id: 77, atualizavel: true });
  });

  it('leaves the cursor where the operator put it when the form appears', async () => {
    const user = userEvent.setup();
    showScreen([]);
    await user.type(screen.getByRole('textbox', { name: 'CPF ou CNPJ' }), VALID_CPF);
    await screen.findByRole('textbox', { name: 'Nome' });
    const phone = screen.getByRole('textbox', { name: 'Celular' });
    await user.click(phone);
    // Past the form's own delayed focus on the name.
    await new Promise((passed) => setTimeout(passed, 700));
    expect(phone).toHaveFocus();
  });

  it('ends the step at once for a registration it may not complete', async () => {
    const user = userEvent.setup();
    const known = { id: 3, cpf_cnpj: '04.252.011/0001-10', nome: 'Loja', atualizavel: false };
    const { store, requested } = showScreen([known]);
    const field = screen.getByRole('textbox', { name: 'CPF ou CNPJ' });
    await user.type(field, '042520110001');
    expect(field).toHaveValue('04.252.011/0001');
    await user.type(field, '10');
    await waitFor(() => expect(requested).toEqual([false]));
    expect(store.getState().customer.activeCustomer).toEqual(known);
  });

  it('refuses an invalid document on Enter without asking the service', async () => {
    const user = userEvent.setup();
    const { lookups } = showScreen([]);
    await user.type(screen.getByRole('textbox', { name: 'CPF ou CNPJ' }), '11111111111{Enter}');
    expect(
      await screen.findByText('O número informado não é um CPF ou CNPJ válido!'),
    ).toBeInTheDocument();
    expect(lookups).toEqual([]);
  });
});

describe('customerBadgeText', () => {
  it.each([
    [{ cpf_cnpj: VALID_CPF, nome: 'Maria da Silva' }, 'Maria Silva - CPF: 529.982.247-25'],
    [{ cpf_cnpj: VALID_CPF, nome: ' Maria ' }, 'Maria - CPF: 529.982.247-25'],
    [{ cpf_cnpj: VALID_CPF, nome: null }, '529.982.247-25'],
    [
      { cpf_cnpj: '04252011000110', nome: 'Loja Central' },
      'Loja Central - CNPJ: 04.252.011/0001-10',
    ],
  ])('%j reads %j', (customer, text) => {
    expect(customerBadgeText(customer)).toBe(text);
  });
});
