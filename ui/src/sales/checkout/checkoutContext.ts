import { createContext, useContext, useEffect } from 'react';

/** A cash sale's amount handed over by the buyer and the change given back. */
export interface CashHanded {
  received: number;
  change: number;
}

export interface CheckoutContextValue {
  /** The cash handed over in this checkout; null when it was not paid in cash. */
  cash: CashHanded | null;
  /** While held, the checkout cannot be dismissed (Escape, the close control, a click outside). */
  holdOpen: (held: boolean) => void;
}

export const CheckoutContext = createContext<CheckoutContextValue>({
  cash: null,
  holdOpen: () => undefined,
});

export const useCheckoutCash = () => useContext(CheckoutContext).cash;

/** Holds the checkout open while `held`, and lets go when the caller goes away. */
export function useHoldCheckoutOpen(held: boolean): void {
  const { holdOpen } = useContext(CheckoutContext);
  useEffect(() => {
    holdOpen(held);
    return () => holdOpen(false);
  }, [held, holdOpen]);
}
