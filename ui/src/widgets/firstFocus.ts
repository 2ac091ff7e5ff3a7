import { useEffect, useRef, type RefObject } from 'react';

/** Another dialog that holds the focus keeps it: a screen behind it never takes it away. */
function anotherDialogHoldsFocus(element: HTMLElement): boolean {
  const holder = document.activeElement?.closest('[role="dialog"]');
  return holder != null && !holder.contains(element);
}

/**
 * The screen's main control gets the keyboard focus as soon as it is shown (`ready`), so the
 * first Enter or Tab starts from it. It is marked so its ring shows even after a click.
 */
export function useFirstFocus<T extends HTMLElement>(ready = true): RefObject<T | null> {
  const ref = useRef<T>(null);
  const done = useRef(false);
  useEffect(() => {
    // A list shown again after a reload (its controls made anew) gives the focus again.
    if (!ready) done.current = false;
    const element = ref.current;
    if (!ready || done.current || !element || anotherDialogHoldsFocus(element)) return;
    done.current = true;
    element.setAttribute('data-first-focus', '');
    element.focus();
  }, [ready]);
  return ref;
}
