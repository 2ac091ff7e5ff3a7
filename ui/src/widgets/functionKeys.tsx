import { Kbd } from '@mantine/core';
import { useHotkeys } from '@mantine/hooks';
import { useRef, type RefObject } from 'react';
import classes from './KeyHint.module.css';

/** The keys the sale screens and the checkout answer to (F5 stays the catalogue reload). */
export type FunctionKey = 'F2' | 'F3' | 'F4' | 'F6' | 'F7' | 'F8' | 'F9' | 'F10';

/** The open dialogs, in the order they were opened (each lives in a portal of its own). */
const openDialogs = () => [...document.querySelectorAll('[role="dialog"]')];

/** A screen key acts only while no dialog covers the screen. */
export const screenIsFree = () => openDialogs().length === 0;

/** A dialog's key acts only while that dialog is the only one open (not under a cash or PIN dialog). */
export function dialogIsOnTop(inside: RefObject<Element | null>): boolean {
  const dialogs = openDialogs();
  const node = inside.current;
  return dialogs.length === 1 && node !== null && dialogs[0].contains(node);
}

export interface KeyBinding {
  key: FunctionKey;
  action: () => void;
  enabled: boolean;
}

/**
 * Runs each binding's action when its key is pressed, also from inside a text field, while it is
 * enabled and `active()` holds. A held key acts once.
 */
export function useFunctionKeys(
  bindings: readonly KeyBinding[],
  active: () => boolean = screenIsFree,
): void {
  // The handlers read the latest bindings, whatever render set the listener up.
  const latest = useRef({ bindings, active });
  latest.current = { bindings, active };
  useHotkeys(
    bindings.map(({ key }) => [
      key,
      (event: KeyboardEvent) => {
        const now = latest.current;
        const binding = now.bindings.find((candidate) => candidate.key === key);
        if (event.repeat || !binding?.enabled || !now.active()) return;
        binding.action();
      },
    ]),
    [],
  );
}

/** One key: see useFunctionKeys. */
export function useFunctionKey(
  key: FunctionKey,
  action: () => void,
  enabled: boolean,
  active: () => boolean = screenIsFree,
): void {
  useFunctionKeys([{ key, action, enabled }], active);
}

/** The key's name on the button it presses (the button says it in aria-keyshortcuts). */
export function KeyHint({ keyName }: { keyName: FunctionKey }) {
  return <Kbd size="xs" aria-hidden className={classes.hint} data-key={keyName} />;
}
