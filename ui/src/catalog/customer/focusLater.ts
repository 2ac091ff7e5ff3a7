import type { RefObject } from 'react';

/**
 * Focuses the field a moment from now, unless the operator has meanwhile put the cursor in another
 * field: what they are typing must never jump to another field half-way. Returns the cancel.
 */
export function focusLater(ref: RefObject<HTMLElement | null>, delayMs: number): () => void {
  const before = document.activeElement;
  const timer = setTimeout(() => {
    const now = document.activeElement;
    const movedToAnotherField =
      now !== before && now instanceof HTMLElement && now.matches('input, textarea, select');
    if (!movedToAnotherField) ref.current?.focus();
  }, delayMs);
  return () => clearTimeout(timer);
}
