import { useEffect, useRef, type RefObject } from 'react';

/** Marks a sale screen's first control (or the block holding it) for `useSaleFocusReturn`. */
export const SALE_FIRST_CONTROL = { 'data-sale-first': '' } as const;

const FOCUSABLE = 'input:not([disabled]), button:not([disabled]), [tabindex]:not([tabindex="-1"])';

/** The marked first control inside `screen`, or the first focusable element of the marked block. */
export function saleFirstControl(screen: ParentNode): HTMLElement | null {
  const marked = screen.querySelector<HTMLElement>('[data-sale-first]');
  if (!marked) return null;
  return marked.matches(FOCUSABLE) ? marked : marked.querySelector<HTMLElement>(FOCUSABLE);
}

// Past the dialog library's own focus return (10 ms after a dialog closes).
const AFTER_FOCUS_RETURN_MS = 50;

const dialogCount = () => document.querySelectorAll('[role="dialog"]').length;

/**
 * Every sale like the first: when the last dialog over the sale screen goes (the sale's result
 * after "Nova venda", a reprint, a cancelled checkout, any notice), the screen's first control
 * takes the focus again, so the next customer's keys work without the mouse. `onReturn` runs
 * first (the product search empties itself there).
 */
export function useSaleFocusReturn(screen: RefObject<HTMLElement | null>, onReturn?: () => void) {
  const latest = useRef(onReturn);
  latest.current = onReturn;
  useEffect(() => {
    let open = dialogCount();
    let timer: ReturnType<typeof setTimeout> | undefined;
    // Dialogs leave the page after their closing transition, once the dialog library has given
    // the focus back to what opened it (the payment button, disabled by an emptied cart).
    const observer = new MutationObserver(() => {
      const now = dialogCount();
      const lastClosed = open > 0 && now === 0;
      open = now;
      if (!lastClosed) return;
      latest.current?.();
      clearTimeout(timer);
      timer = setTimeout(() => {
        const root = screen.current;
        if (!root || dialogCount() > 0) return;
        saleFirstControl(root)?.focus();
      }, AFTER_FOCUS_RETURN_MS);
    });
    observer.observe(document.body, { childList: true, subtree: true });
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [screen]);
}
