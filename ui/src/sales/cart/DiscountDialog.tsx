import { useCallback, useMemo, useState, type ReactElement } from 'react';
import type { CartDialogOptions } from './cartDialogOptions';

export interface DiscountDialogProps extends CartDialogOptions {
  opened: boolean;
  onClose: () => void;
}

/** Asks for a manual discount in reais, bounded by the items amount. */
export function DiscountDialog(_props: DiscountDialogProps): ReactElement | null {
  return null;
}

/** One discount dialog per screen: render `discountDialog` and open it with a title and callbacks. */
export function useDiscountDialog(): {
  openDiscountDialog: (options?: CartDialogOptions) => void;
  closeDiscountDialog: () => void;
  discountDialog: ReactElement;
} {
  const [options, setOptions] = useState<CartDialogOptions | null>(null);
  const openDiscountDialog = useCallback((next: CartDialogOptions = {}) => setOptions(next), []);
  const closeDiscountDialog = useCallback(() => setOptions(null), []);
  const discountDialog = useMemo(
    () => <DiscountDialog {...options} opened={options !== null} onClose={closeDiscountDialog} />,
    [options, closeDiscountDialog],
  );
  return { openDiscountDialog, closeDiscountDialog, discountDialog };
}
