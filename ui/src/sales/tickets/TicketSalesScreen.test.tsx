import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { TICKET_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import type { EventRecord } from '../../catalog/event/eventTypes';
import { loggedState, makeEvent, makeSector } from '../../catalog/testing/catalogFixtures';
import { SEAT_MAP_TEXT } from '../../catalog/ticket/SectorList';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import type { CartItem } from '../cart/cartTypes';
import { TicketSalesScreen } from './TicketSalesScreen';

installFakeHost();

const INTEIRA = { id: 1, nome: 'Inteira', valor: 30 };
const MEIA = { id: 2, nome: 'Meia', valor: 15 };
const PISTA = makeSector({ id: 5, nome: 'Pista' });
const MESAS = makeSector({ id: 6, nome: 'Mesas', tipo: { nome: 'mesa' }, tipo_venda: 'lugar' });

const LINES: CartItem[] = [
  { hash: '5-0', sector: PISTA, tickets: [{ type: INTEIRA, quantity: 2 }] },
  {
    hash: '6-4-0',
    sector: MESAS,
    place: { id: 4, nome: 'Mesa 4', quantidade_lugar: 4 },
    tickets: [
      { type: INTEIRA, quantity: 1 },
      { type: MEIA, quantity: 1 },
    ],
  },
];

function state({
  event = makeEvent(),
  items = [] as CartItem[],
  permissions = {} as Record<string, string>,
  discount = 0,
} = {}): Partial<RootState> {
  const logged = loggedState();
  return {
    ...logged,
    auth: { ...logged.auth, user: { ...logged.auth.user, permissions } },
    app: { ...setupStore().getState().app, appMode: TICKET_MODULE },
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: null,
      error: null,
    },
    ticket: {
      sectors: { status: 'ready', data: [PISTA, MESAS], error: null },
      tickets: { status: 'idle', data: null, error: null, key: null },
      sectorActive: null,
    },
    cart: { pid: 'p', discount, coupon: { code: null, type: null, value: 0 }, items },
  } as Partial<RootState>;
}

function show(preloadedState: Partial<RootState>) {
  return renderWithProviders(<TicketSalesScreen />, {
    preloadedState,
    route: '/sales/tickets',
    otherRoutes: ['/'],
  });
}

describe('TicketSalesScreen', { timeout: 20_000 }, () => {
  it('focuses the first sector open for sale, so Enter chooses it', async () => {
    const mapped = makeSector({ id: 7, nome: 'Camarote', tem_mapa: 1 });
    const preloaded = state();
    show({
      ...preloaded,
      ticket: {
        ...preloaded.ticket!,
        sectors: { status: 'ready', data: [mapped, PISTA, MESAS], error: null },
      },
    });
    await waitFor(() => expect(screen.getByRole('button', { name: /^Pista/ })).toHaveFocus());
  });

  it('goes back home when there is no active event', async () => {
    const preloaded = state();
    show({ ...preloaded, event: { ...preloaded.event!, activeEvent: null } });
    expect(await screen.findByText('route /')).toBeInTheDocument();
  });

  it('asks for the session first and offers to change the event', async () => {
    const user = userEvent.setup();
    const later = Math.floor(Date.now() / 1000) + 3600;
    const event: EventRecord = makeEvent({
      tem_sessao: 1,
      sessaoList: [
        {
          hash: 's1',
          data: '12/07/2024',
          dia: 'sexta-feira',
          hora_inicio: '20:30',
          timestamp: later,
        },
      ],
    });
    show(state({ event }));
    const box = screen.getByLabelText('Evento');
    expect(box).toHaveTextContent('12/07/2024 às 20:00');
    expect(screen.getByText('SEXTA - 12/07')).toBeInTheDocument();

    await user.click(screen.getByText('SEXTA - 12/07'));
    await waitFor(() => expect(box).toHaveTextContent('12/07 - SEXTA - 20h30'));
    expect(within(box).getByRole('button', { name: 'Trocar sessão' })).toBeInTheDocument();
    expect(screen.getByText('Pista')).toBeInTheDocument();

    await user.click(within(box).getByRole('button', { name: 'Trocar sessão' }));
    await user.click(await within(box).findByRole('button', { name: 'Trocar evento' }));
    expect(await screen.findByText('route /')).toBeInTheDocument();
  });

  it('lists the cart lines and removes one after confirmation, keeping the discount', async () => {
    const user = userEvent.setup();
    const { store } = show(state({ items: LINES, discount: 10 }));
    const seated = screen.getByLabelText('Mesas - Mesa 4');
    expect(seated).toHaveTextContent('1x Inteira');
    expect(seated).toHaveTextContent('1x Meia');
    expect(seated).toHaveTextContent('R$ 45,00');
    expect(screen.getByLabelText('Pista')).toHaveTextContent('2x Inteira');
    expect(screen.getByText('Desconto')).toBeInTheDocument();
    expect(screen.getByLabelText('Total do pedido')).toHaveTextContent('R$ 95,00');

    await user.click(screen.getByRole('button', { name: 'Remover Mesas - Mesa 4' }));
    const dialog = await screen.findByRole('dialog', { name: 'Remoção de item' });
    expect(dialog).toHaveTextContent('Tem certeza que deseja remover o item do carrinho?');
    await user.click(within(dialog).getByRole('button', { name: 'Remover' }));

    await waitFor(() => expect(store.getState().cart.items).toHaveLength(1));
    expect(store.getState().cart.discount).toBe(10);
    expect(screen.queryByLabelText('Mesas - Mesa 4')).not.toBeInTheDocument();
  });

  it.each([
    [{}, false],
    [{ orderDiscount: 'yes', orderGiftCard: 'yes' }, true],
  ])('with permissions %j offers discount and coupon: %s', (permissions, offered) => {
    show(state({ permissions }));
    for (const name of ['Desconto', 'Cupom']) {
      const button = screen.queryByRole('button', { name });
      if (offered) expect(button).toBeDisabled();
      else expect(button).not.toBeInTheDocument();
    }
    expect(screen.getByRole('button', { name: 'Limpar' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Pagamento' })).toBeDisabled();
    expect(screen.getByText('Nenhum item foi adicionado!')).toBeInTheDocument();
  });

  it('shows a seat-map sector as not sold here, and the operator and point of sale above', async () => {
    const user = userEvent.setup();
    const preloaded = state();
    const MAPA = makeSector({ id: 7, nome: 'Área VIP (mapa)', tem_mapa: 1 });
    preloaded.ticket!.sectors.data = [PISTA, MAPA];
    preloaded.auth!.user = {
      ...preloaded.auth!.user,
      name: 'Ana',
      pontovenda: { nome: 'Bilheteria' },
    };
    const { store } = show(preloaded);
    const row = await screen.findByRole('button', { name: /Área VIP \(mapa\)/ });
    expect(row).toBeDisabled();
    expect(row).toHaveTextContent(SEAT_MAP_TEXT);
    await user.click(row);
    expect(store.getState().ticket.sectorActive).toBeNull();
    expect(screen.getByLabelText('Operador')).toHaveTextContent('AnaBilheteria');
  });
});
