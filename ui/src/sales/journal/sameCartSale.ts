import { createSelector } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { formatMoney } from '../../core/format/formatMoney';
import { saleLinesOf } from '../order/orderRequest';
import { isUnconfirmed, isUnprinted, saleKeyOf, type JournalEntry } from './journalTypes';

/** Earlier attempts older than this are not taken for the cart in hand. */
const SAME_CART_WINDOW_MS = 12 * 60 * 60 * 1000;

type SameCartState = Pick<RootState, 'payment' | 'journal' | 'app'>;

/**
 * An earlier attempt of the cart being paid that may already be a paid order: its registration
 * unconfirmed, or found paid after the operator gave up and not printed. Shown before the
 * payment methods, so that the same payment does not become a second order.
 */
export const selectSameCartSale = createSelector(
  [
    (state: SameCartState) => state.payment,
    (state: SameCartState) => state.journal.entries,
    (state: SameCartState) => state.app.appMode?.id ?? null,
  ],
  (payment, entries, module): JournalEntry | null => {
    const { sale } = payment;
    if (payment.status !== 'ready' || payment.step !== 'CheckoutScreen') return null;
    if (!sale || payment.unconfirmedSeen) return null;
    const key = saleKeyOf({
      evento: { id: sale.event.id },
      ...saleLinesOf({ ...sale, module }),
    });
    const now = Date.now();
    return (
      entries.find(
        (entry) =>
          entry.saleKey === key &&
          now - (entry.time ?? 0) < SAME_CART_WINDOW_MS &&
          (isUnconfirmed(entry) || isUnprinted(entry)),
      ) ?? null
    );
  },
);

/** "há 2 min." */
export function agoText(time: number | undefined, now = Date.now()): string {
  const minutes = Math.floor((now - (time ?? now)) / 60_000);
  if (minutes < 1) return 'há menos de 1 min.';
  if (minutes < 60) return `há ${minutes} min.`;
  return `há ${Math.floor(minutes / 60)} h.`;
}

/** "Há uma venda não confirmada de R$ 10,00 há 2 min." */
export function sameCartText(entry: JournalEntry, now = Date.now()): string {
  const kind = isUnconfirmed(entry) ? 'não confirmada' : 'paga e não impressa';
  return `Há uma venda ${kind} de ${formatMoney(entry.total)} ${agoText(entry.time, now)}`;
}
