import { PRODUCT_MODULE, TICKET_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import type { Customer } from '../../catalog/customer/customerTypes';
import type { EventRecord } from '../../catalog/event/eventTypes';
import type { Product } from '../../catalog/product/productTypes';
import { loggedState, makeEvent, makeSector } from '../../catalog/testing/catalogFixtures';
import type { Place, Sector, TicketType } from '../../catalog/ticket/ticketTypes';
import type { PaymentOption, UserFee } from '../../core/session/sessionTypes';
import type { CartCoupon, CartItem } from '../cart/cartTypes';

export const type = (id: number, valor = 10): TicketType => ({ id, nome: `Tipo ${id}`, valor });
export const place = (id: number): Place => ({ id, nome: `Lugar ${id}`, quantidade_lugar: 4 });
export const session = (hash: string) => ({
  hash,
  data: '12/07/2024',
  dia: 'sexta',
  hora_inicio: '20:30',
  timestamp: 0,
});
export const sectorOf = (kind: string, overrides: Partial<Sector> = {}): Sector =>
  makeSector({ tipo: { nome: kind }, ...overrides });

export const product = (id: number, valor = 10, estoque = 5): Product => ({
  id,
  nome: `Produto ${id}`,
  valor,
  estoque,
  imagem: null,
  categoria: { id: 1, nome: 'Bebidas' },
});

export const OPTIONS: PaymentOption[] = [
  { id: 1, name: 'Dinheiro', type: 'cash' },
  { id: 2, name: 'Cartão de crédito', type: 'creditcard' },
];

export interface SaleSetup {
  module?: 'ticket' | 'product' | null;
  fee?: UserFee;
  event?: EventRecord | null;
  items?: CartItem[];
  discount?: number;
  coupon?: CartCoupon;
  options?: PaymentOption[];
  customer?: Customer | null;
}

/** A logged operator with an active event and sale module, and the cart given. */
export function saleStore({
  module = 'ticket',
  fee,
  event = makeEvent(),
  items = [],
  discount = 0,
  coupon = { code: null, type: null, value: 0 },
  options = OPTIONS,
  customer = null,
}: SaleSetup = {}) {
  const logged = loggedState();
  const base = setupStore().getState();
  const state: Partial<RootState> = {
    ...logged,
    auth: {
      ...logged.auth,
      user: {
        ...logged.auth.user,
        fee,
        settings: { ...logged.auth.user.settings, payment: { options } },
      },
    },
    app: {
      ...base.app,
      appMode: module === 'ticket' ? TICKET_MODULE : module === 'product' ? PRODUCT_MODULE : null,
    },
    event: { ...base.event, activeEvent: event },
    cart: { pid: 'start', discount, coupon, items },
    customer: { status: 'idle', activeCustomer: customer, error: null },
  };
  return setupStore(state);
}

/** A sector line of `quantity` tickets of one type. */
export function sectorLine(sector: Sector, ticketType: TicketType, quantity: number): CartItem {
  const hash = `${sector.id}-${sector.session?.hash || 0}`;
  return { hash, session: sector.session, sector, tickets: [{ type: ticketType, quantity }] };
}
