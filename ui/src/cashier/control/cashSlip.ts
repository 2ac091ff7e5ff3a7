import { createStoreThunk } from '../../app/storeThunk';
import type { UserRecord } from '../../core/session/sessionTypes';
import { printJob } from '../../printer/printerSlice';
import type { TicketOrVoucherJob } from '../../printer/PrinterService';
import { pointOfSaleText } from '../../sales/refund/refundReceiptJob';
import { printedAt } from '../balance/statementPrintJob';

export type CashSlipKind = 'reforco' | 'sangria';

/** The slip of a cash addition or withdrawal, with a line for whoever handled the cash. */
export function makeCashSlipJob(
  kind: CashSlipKind,
  amount: number,
  reason: string,
  user: UserRecord | null | undefined,
  when: Date = new Date(),
): TicketOrVoucherJob {
  return {
    action: 'printCashSlip',
    payload: {
      tipo: kind,
      valor: amount,
      operador: user?.name ?? '',
      dataHora: printedAt(when),
      pontoVenda: pointOfSaleText(user),
      ...(reason.trim() ? { motivo: reason.trim() } : {}),
    },
  };
}

/** Prints a slip on the default printer; refused with the print's text. */
export const printCashDocument = createStoreThunk(
  'cashier/printCashDocument',
  async (job: TicketOrVoucherJob, { dispatch, rejectWithValue }) => {
    try {
      await dispatch(printJob({ job })).unwrap();
      return null;
    } catch (failure) {
      return rejectWithValue(String(failure));
    }
  },
);
