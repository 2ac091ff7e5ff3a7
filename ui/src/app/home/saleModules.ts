import { createSelector } from '@reduxjs/toolkit';
import type { EventRecord } from '../../catalog/event/eventTypes';
import type { UserRecord } from '../../core/session/sessionTypes';
import type { SaleModule } from '../appSlice';

export const TICKET_MODULE: SaleModule = {
  id: 'ticket',
  key: 'tickets',
  icon: 'ticket',
  name: 'ingresso',
  title: 'Ingressos',
  category: 'ingresso',
  route: 'tickets',
  description: 'Registre a venda de ingressos',
};

export const PRODUCT_MODULE: SaleModule = {
  id: 'product',
  key: 'products',
  icon: 'beer',
  name: 'ficha',
  title: 'Produtos',
  category: 'voucher',
  route: 'products',
  description: 'Registre a venda de produtos',
};

/** The sale modules the user may run for the event, tickets first. */
export function availableSaleModules(
  event: EventRecord | null,
  user: UserRecord | null,
): SaleModule[] {
  if (!event || !user) return [];
  const modules: SaleModule[] = [];
  if (user.features?.tickets === 'yes' && event.tem_ingresso === 1) modules.push(TICKET_MODULE);
  if (user.features?.products === 'yes' && event.tem_produto === 1) modules.push(PRODUCT_MODULE);
  return modules;
}

export const selectAvailableSaleModules = createSelector(
  [
    (state: { event: { activeEvent: EventRecord | null } }) => state.event.activeEvent,
    (state: { auth: { user: UserRecord | null } }) => state.auth.user,
  ],
  availableSaleModules,
);
