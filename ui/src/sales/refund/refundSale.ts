import { createStoreThunk, failureCode, reportStoreFailure } from '../../app/storeThunk';
import { refreshCashier } from '../../cashier/cashierSlice';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { openCashDrawer, printJob } from '../../printer/printerSlice';
import { recordJournalEntry } from '../journal/journalSlice';
import type { JournalEntry } from '../journal/journalTypes';
import type { OrderRecord } from '../order/orderTypes';
import type { RefundEstimate } from './refundAmounts';
import { makeRefundReceiptJob } from './refundReceiptJob';
import { RefundService } from './RefundService';
import { moneyKindOf, type RefundMoneyKind, type SaleRefund } from './refundTypes';

export const REFUND_DRAWER_REASON = 'Estorno de venda';

export interface RefundRequest {
  entry: JournalEntry;
  /** The order as the service sent it when the dialog opened. */
  order: OrderRecord;
  estimate: RefundEstimate;
  /** Every item still valid goes: the order's own cancellation request. */
  whole: boolean;
  reason: string;
}

export type RefundOutcome =
  | {
      kind: 'refunded';
      refund: SaleRefund;
      whole: boolean;
      money: RefundMoneyKind;
      /** The receipt's print failure, the refund itself stands. */
      printFailure: string | null;
    }
  /** The service would not refund a part: its text, and the whole refund is offered. */
  | { kind: 'partRefused'; text: string };

/** The payment type of the order: its own when the service tells it, else the option's. */
function paymentTypeOf(order: OrderRecord, entry: JournalEntry, options: unknown): string | null {
  const own = order.formapagamento?.tipo;
  if (typeof own === 'string') return own;
  if (entry.paymentType) return entry.paymentType;
  const name = order.formapagamento?.nome ?? entry.paymentMethod;
  const list = Array.isArray(options) ? (options as { name?: unknown; type?: unknown }[]) : [];
  const option = list.find((candidate) => candidate.name === name);
  return typeof option?.type === 'string' ? option.type : null;
}

/**
 * Refunds at the service, then keeps the refund in the sale's journal entry, opens the drawer for
 * cash, prints the receipt and reads the register again (its cash went down). A part the service
 * refuses answers its text; any other failure rejects with the error text.
 */
export const refundSale = createStoreThunk(
  'refund/refundSale',
  async (
    { entry, order, estimate, whole, reason }: RefundRequest,
    { dispatch, getState, rejectWithValue },
  ) => {
    const codes = estimate.items.map((item) => item.code);
    let amount = estimate.amount;
    try {
      if (whole) {
        await RefundService.refundWhole(order.id, reason);
      } else {
        const answer = await RefundService.refundItems(order.id, codes, reason);
        if (typeof answer.valor_estornado === 'number') amount = answer.valor_estornado;
      }
    } catch (failure) {
      reportStoreFailure('refundSale', failure, dispatch);
      const code = failureCode(failure);
      // 404: a service without partial refunds.
      if (!whole && (code === 'bad_request' || code === 'not_found'))
        return { kind: 'partRefused', text: getErrorText(failure) } as RefundOutcome;
      return rejectWithValue(getErrorText(failure));
    }

    const { user } = getState().auth;
    const refund: SaleRefund = {
      items: estimate.items,
      amount,
      reason,
      method: order.formapagamento?.nome ?? entry.paymentMethod ?? '',
      time: Date.now(),
      operator: user?.name ?? '',
    };
    await dispatch(
      recordJournalEntry({
        key: entry.key,
        refunds: [...(entry.refunds ?? []), refund],
        ...(whole ? { status: 'cancelled' as const } : {}),
      }),
    );
    const money = moneyKindOf(paymentTypeOf(order, entry, user?.settings?.payment?.options));
    if (money === 'cash')
      await dispatch(openCashDrawer({ reason: REFUND_DRAWER_REASON }))
        .unwrap()
        .catch((failure: unknown) => logError('refundSale.drawer.error: ', failure));
    let printFailure: string | null = null;
    try {
      await dispatch(printJob({ job: makeRefundReceiptJob(order.numero, refund, user) })).unwrap();
    } catch (failure) {
      printFailure = typeof failure === 'string' ? failure : getErrorText(failure);
    }
    if (user?.features?.cashier === 'yes') void dispatch(refreshCashier());
    return { kind: 'refunded', refund, whole, money, printFailure } as RefundOutcome;
  },
);
