import { useCallback } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useAppSelector } from '../../app/hooks';
import { showToast } from '../../widgets/toast';
import { selectJournalEntries } from '../journal/journalSlice';
import { CODE_NOT_FOUND_TEXT, findSale } from './findSale';
import { useCodeScanner } from './useCodeScanner';

/** Where a scanned code opens its sale: the sale home and "Vendas do dia". */
const SCAN_ROUTES = ['/', '/sales/day'];

/** What "Vendas do dia" is asked to open, through the route's state. */
export interface OpenSaleState {
  openSale: number | string;
}

/**
 * A scan of a ticket's or voucher's code on the sale home or "Vendas do dia" opens that sale's
 * detail there; elsewhere it is only kept out of the focused field.
 */
export function CodeScanRouter() {
  const entries = useAppSelector(selectJournalEntries);
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const onScan = useCallback(
    (code: string) => {
      if (!SCAN_ROUTES.includes(pathname)) return;
      const sale = findSale(entries, code);
      if (!sale) {
        showToast({ kind: 'error', message: CODE_NOT_FOUND_TEXT });
        return;
      }
      const state: OpenSaleState = { openSale: sale.id };
      void navigate('/sales/day', { state, replace: pathname === '/sales/day' });
    },
    [entries, pathname, navigate],
  );
  useCodeScanner(onScan);
  return null;
}
