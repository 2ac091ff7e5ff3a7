import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { setupStore } from '../../app/store';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { loggedState, makeEvent, makeSector } from '../testing/catalogFixtures';
import { PlaceList } from './PlaceList';
import { availabilityKey } from './ticketSlice';

installFakeHost();

const TYPES = [
  { id: 1, nome: 'Inteira', valor: 20 },
  { id: 2, nome: 'Meia', valor: 10 },
  { id: 3, nome: 'Cortesia', valor: 0 },
];

function showTables() {
  const sector = makeSector({ id: 5, tipo: { nome: 'mesa' }, tipo_venda: 'lugar' });
  const store = setupStore({
    ...loggedState(),
    event: {
      status: 'ready',
      events: [],
      activeEvent: makeEvent(),
      activeEventSession: null,
      error: null,
    },
    ticket: {
      sectors: { status: 'ready', data: [sector], error: null },
      tickets: {
        status: 'ready',
        error: null,
        key: availabilityKey(42, null, 5),
        data: {
          tipoingressoList: TYPES,
          mesaList: [
            { id: 1, nome: 'Mesa 1', quantidade_lugar: 4 },
            { id: 2, nome: 'Mesa 2', quantidade_lugar: 1 },
          ],
        },
      },
      sectorActive: sector,
    },
    cart: {
      pid: 'p',
      discount: 0,
      coupon: { code: null, type: null, value: 0 },
      items: [
        {
          hash: '5-2-0',
          sector,
          place: { id: 2, nome: 'Mesa 2', quantidade_lugar: 1 },
          tickets: [{ type: TYPES[0], quantity: 1 }],
        },
      ],
    },
  });
  renderWithProviders(<PlaceList />, { store });
  return { store, sector };
}

async function press(
  user: ReturnType<typeof userEvent.setup>,
  group: HTMLElement,
  label: string,
  times: number,
) {
  for (let i = 0; i < times; i += 1) {
    await user.click(within(group).getByRole('button', { name: label }));
  }
  // No wait for the burst to settle: a dialog's count follows every press.
}

describe('PlaceList for tables sold seat by seat', { timeout: 20_000 }, () => {
  it('asks how many seats, then splits them among the ticket types before adding', async () => {
    const user = userEvent.setup();
    const { store, sector } = showTables();
    expect(screen.getByText('4 lugares disponíveis')).toBeInTheDocument();
    expect(
      within(screen.getByRole('group', { name: 'Mesa 2' })).getByRole('button', {
        name: 'Remover',
      }),
    ).toBeInTheDocument();

    await user.click(
      within(screen.getByRole('group', { name: 'Mesa 1' })).getByRole('button', {
        name: 'Selecionar',
      }),
    );
    const seats = await screen.findByRole('dialog', { name: 'Mesa 1 - Quantidade de Lugar' });
    expect(seats).toHaveTextContent('Selecione até 4 lugares.');
    await press(user, seats, 'Aumentar', 2);
    expect(within(seats).getByRole('textbox', { name: 'Quantidade' })).toHaveValue('03');
    await user.click(within(seats).getByRole('button', { name: 'CONFIRMAR' }));

    const types = await screen.findByRole('dialog', { name: 'Mesa 1 - Tipo de Ingressos' });
    expect(types).toHaveTextContent('Selecione o tipo de 3 ingressos.');
    const confirm = within(types).getByRole('button', { name: 'Confirmar' });
    await press(user, within(types).getByRole('group', { name: 'Inteira' }), 'Aumentar', 2);
    await press(user, within(types).getByRole('group', { name: 'Meia' }), 'Aumentar', 2);
    expect(types).toHaveTextContent('Selecione o tipo de 3 ingressos.');
    expect(confirm).toBeDisabled();
    await press(user, within(types).getByRole('group', { name: 'Meia' }), 'Diminuir', 1);
    expect(types).toHaveTextContent('Tudo pronto!');
    await user.click(confirm);

    // The table's line goes after the line already in the cart.
    await waitFor(() => expect(store.getState().cart.items).toHaveLength(2));
    expect(store.getState().cart.items[1]).toEqual({
      hash: '5-1-0',
      session: undefined,
      sector,
      place: { id: 1, nome: 'Mesa 1', quantidade_lugar: 4 },
      tickets: [
        { type: TYPES[0], quantity: 2 },
        { type: TYPES[1], quantity: 1 },
      ],
    });
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
