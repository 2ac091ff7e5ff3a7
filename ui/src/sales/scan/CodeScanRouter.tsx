import { useCallback } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { showToast } from '../../widgets/toast';
import { useCodeScanner } from './useCodeScanner';
import { useSaleFinder } from './useSaleFinder';

/** Where a scanned code opens its sale: the sale home and "Vendas do dia". */
const SCAN_ROUTES = ['/', '/sales/day'];

/** What "Vendas do dia" is asked to open, through the route's state: the sale's key. */
export interface OpenSaleState {
  openSale: string;
}

/**
 * A scan of a ticket's or voucher's code on the sale home or "Vendas do dia" opens that sale's
 * detail there; elsewhere it is only kept out of the focused field.
 */
export function CodeScanRouter() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const findSale = useSaleFinder();
  const onScan = useCallback(
    (code: string) => {
      if (!SCAN_ROUTES.includes(pathname)) return;
      void findSale(code).then((found) => {
        if (found.kind === 'missing') {
          showToast({ kind: 'error', message: found.text });
          return;
        }
        const state: OpenSaleState = { openSale: found.key };
        void navigate('/sales/day', { state, replace: pathname === '/sales/day' });
      });
    },
    [findSale, pathname, navigate],
  );
  useCodeScanner(onScan);
  return null;
}
