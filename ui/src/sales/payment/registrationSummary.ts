import type { RootState } from '../../app/store';
import { isProductLine, type CartItem } from '../cart/cartTypes';
import type { JournalItem, RegistrationSummary } from '../journal/journalTypes';
import type { OrderRequest } from '../order/orderTypes';
import { selectPaymentMethods } from './paymentSlice';

/** "Pista - Inteira", "Água mineral 500 ml": the sale's lines as the operator reads them. */
function itemsOf(items: readonly CartItem[]): JournalItem[] {
  return items.flatMap((line) =>
    isProductLine(line)
      ? [{ name: line.product.nome, quantity: line.quantity }]
      : line.tickets.map((entry) => ({
          name: `${line.sector.nome} - ${entry.type.nome}`,
          quantity: entry.quantity,
        })),
  );
}

/** What the journal keeps of a registration before its request leaves. */
export function registrationSummaryOf(
  state: RootState,
  request: OrderRequest,
  key: string,
  time: number,
): RegistrationSummary {
  const { sale, transactions } = state.payment;
  const transaction = transactions[0];
  const method = selectPaymentMethods(state).find((m) => m.id === transaction?.method.id);
  return {
    key,
    request,
    module: state.app.appMode?.id ?? null,
    time,
    total: transaction?.amount ?? sale?.amount_total ?? 0,
    paymentMethod: method?.title ?? null,
    paymentType: method?.type ?? null,
    eventId: sale?.event.id ?? null,
    event: sale?.event.titulo ?? null,
    items: itemsOf(sale?.items ?? []),
  };
}
