import { createStoreThunk } from '../../app/storeThunk';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { printJob } from '../../printer/printerSlice';
import { CashierService } from '../CashierService';
import type { CashierRecord } from '../cashierTypes';
import { makeStatementPrintJob } from './statementPrintJob';

export const NO_STATEMENT_TEXT = 'Não foi possível obter o extrato para imprimir.';

/**
 * Prints the register's statement: `record` when the screen already holds it, otherwise the
 * statement asked of the service now (after a closing). The cashier store is left as it is.
 */
export const printCashierStatement = createStoreThunk(
  'cashier/printStatement',
  async (record: CashierRecord | null, { dispatch, getState, rejectWithValue }) => {
    let statement = record;
    if (!statement) {
      try {
        statement = await CashierService.getBalance();
      } catch (failure) {
        logError('printStatement.error: ', failure);
        return rejectWithValue(getErrorText(failure));
      }
    }
    if (!statement) return rejectWithValue(NO_STATEMENT_TEXT);
    const job = makeStatementPrintJob(statement, getState().auth.user);
    try {
      await dispatch(printJob({ job })).unwrap();
    } catch (failure) {
      return rejectWithValue(typeof failure === 'string' ? failure : getErrorText(failure));
    }
  },
);
