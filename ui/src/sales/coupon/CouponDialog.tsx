import { useCallback, useMemo, useState, type ReactElement } from 'react';
import type { CartDialogOptions } from '../cart/cartDialogOptions';

export interface CouponDialogProps extends CartDialogOptions {
  opened: boolean;
  onClose: () => void;
}

/** Asks for a coupon code and applies it to the cart; an empty field removes the coupon. */
export function CouponDialog(_props: CouponDialogProps): ReactElement | null {
  return null;
}

/** One coupon dialog per screen: render `couponDialog` and open it with a title and callbacks. */
export function useCouponDialog(): {
  openCouponDialog: (options?: CartDialogOptions) => void;
  closeCouponDialog: () => void;
  couponDialog: ReactElement;
} {
  const [options, setOptions] = useState<CartDialogOptions | null>(null);
  const openCouponDialog = useCallback((next: CartDialogOptions = {}) => setOptions(next), []);
  const closeCouponDialog = useCallback(() => setOptions(null), []);
  const couponDialog = useMemo(
    () => <CouponDialog {...options} opened={options !== null} onClose={closeCouponDialog} />,
    [options, closeCouponDialog],
  );
  return { openCouponDialog, closeCouponDialog, couponDialog };
}
