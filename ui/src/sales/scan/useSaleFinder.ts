import { useCallback } from 'react';
import { useAppSelector } from '../../app/hooks';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { LedgerService } from '../journal/LedgerService';

export const CODE_NOT_FOUND_TEXT = 'Código não encontrado nas vendas deste terminal.';

export type SaleFound = { kind: 'found'; key: string } | { kind: 'missing'; text: string };

/**
 * Finds a sale of this terminal by a ticket's or voucher's code, its order id or its order
 * number, in the ledger (which keeps every sale's codes).
 */
export function useSaleFinder(): (code: string) => Promise<SaleFound> {
  const account = useAppSelector((state) => state.journal.account);
  return useCallback(
    async (code: string) => {
      const wanted = code.trim();
      if (!account || wanted === '') return { kind: 'missing', text: CODE_NOT_FOUND_TEXT };
      try {
        const sale = await LedgerService.find(account, wanted);
        return sale
          ? { kind: 'found', key: sale.key }
          : { kind: 'missing', text: CODE_NOT_FOUND_TEXT };
      } catch (failure) {
        logError('findSale.error: ', failure);
        return { kind: 'missing', text: getErrorText(failure) };
      }
    },
    [account],
  );
}
