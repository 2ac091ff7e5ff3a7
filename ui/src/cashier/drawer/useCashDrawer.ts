import { useCallback } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { openCashDrawer, selectDrawerPrinter } from '../../printer/printerSlice';
import { showToast } from '../../widgets/toast';

export const DRAWER_TILE_TITLE = 'Abrir gaveta';
export const DRAWER_TILE_DESCRIPTION = 'Abra a gaveta de dinheiro';
export const DRAWER_PIN_TITLE = 'Autorizar abertura da gaveta';
export const DRAWER_OPENED_TEXT = 'Gaveta de dinheiro aberta!';
export const OPENING_REASON = 'Abertura de caixa';
/** A failure stays as long as a print failure: the operator has to read the printer's text. */
const DRAWER_FAILURE_TOAST_MS = 10_000;

export interface CashDrawer {
  /** Whether the default printer has a cash drawer ("Abrir a gaveta de dinheiro"). */
  hasDrawer: boolean;
  /**
   * Opens the drawer, when there is one, for `reason` (written to the support log); a failure
   * is told in a toast, and with `tellOpened` an opening is too.
   */
  openDrawer(reason: string, options?: { tellOpened?: boolean }): Promise<void>;
}

/** The cash drawer on the default printer's drawer port, for the cash register's screens. */
export function useCashDrawer(): CashDrawer {
  const dispatch = useAppDispatch();
  const hasDrawer = useAppSelector(selectDrawerPrinter) !== null;
  const openDrawer = useCallback(
    async (reason: string, { tellOpened = false } = {}) => {
      try {
        const opened = await dispatch(openCashDrawer({ reason })).unwrap();
        if (opened && tellOpened) showToast({ kind: 'success', message: DRAWER_OPENED_TEXT });
      } catch (failure) {
        showToast({ kind: 'error', message: String(failure), autoClose: DRAWER_FAILURE_TOAST_MS });
      }
    },
    [dispatch],
  );
  return { hasDrawer, openDrawer };
}
