import { ActionIcon, Group, Text } from '@mantine/core';
import { IconMinus, IconPlus } from '@tabler/icons-react';
import { useEffect, useRef, useState, type KeyboardEvent, type Ref } from 'react';
import classes from './QuantityStepper.module.css';

export const QUANTITY_SETTLE_MS = 500;

export interface QuantityStepperProps {
  value: number;
  min?: number;
  max?: number;
  disabled?: boolean;
  /** Called at the first press of a burst, and with the final value 500 ms after the last. */
  onChange: (value: number) => void;
  /** Called with every press; for owners that only hold the value, such as a dialog's count. */
  onStep?: (value: number) => void;
  /** The typed quantity's field, for owners that focus it. */
  inputRef?: Ref<HTMLInputElement>;
}

/** Digits typed at most: no quantity on sale here needs more. */
const MAX_TYPED_DIGITS = 4;

/** A quantity reached in one keystroke from below this is told beside the field. */
export const JUMP_NOTICE_FROM = 10;

/** What the field's neighbour says after a one-keystroke jump to `quantity`. */
export const jumpNoticeText = (quantity: number) => `Atenção: ${quantity} de uma vez!`;

/**
 * Minus, the quantity (typed, or stepped by the buttons and the arrow keys) and plus, within
 * `min` and `max`.
 */
export function QuantityStepper({
  value,
  min = 0,
  max = Number.MAX_SAFE_INTEGER,
  disabled = false,
  onChange,
  onStep,
  inputRef,
}: QuantityStepperProps) {
  const [shown, setShown] = useState(value);
  // What the operator is typing, shown as typed until the field is left; null when not typing.
  const [draft, setDraft] = useState<string | null>(null);
  // A quantity that jumped to ten or more in one keystroke ("1" typed beside a "0").
  const [jumpedTo, setJumpedTo] = useState<number | null>(null);
  // Focus by a click: the click's release would put the caret in and undo the selection.
  const focusedByPointer = useRef(false);
  const settle = useRef<ReturnType<typeof setTimeout> | null>(null);
  const latest = useRef(value);
  const report = useRef(onChange);
  report.current = onChange;
  const reportStep = useRef(onStep);
  reportStep.current = onStep;

  // Follow the owner's value except in the middle of a burst.
  useEffect(() => {
    if (!settle.current) {
      latest.current = value;
      setShown(value);
    }
  }, [value]);

  /** Reports the burst's final value now: the owner must have it before anything reads it. */
  const settleNow = useRef(() => {
    if (!settle.current) return;
    clearTimeout(settle.current);
    settle.current = null;
    report.current(latest.current);
  });

  // A burst ends early when the operator turns to anything else ("Pagamento", F2, another
  // field) or the stepper goes away: a payment within the burst's 500 ms would otherwise copy
  // the cart with the burst's first value only.
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const settleBurst = settleNow.current;
    const elsewhere = (event: Event) => {
      if (!settle.current) return;
      const inside = event.target instanceof Node && root.current?.contains(event.target);
      const stepping =
        event instanceof globalThis.KeyboardEvent &&
        (event.key === 'ArrowUp' || event.key === 'ArrowDown');
      if (!inside || (event.type === 'keydown' && !stepping)) settleBurst();
    };
    document.addEventListener('pointerdown', elsewhere, true);
    document.addEventListener('keydown', elsewhere, true);
    return () => {
      document.removeEventListener('pointerdown', elsewhere, true);
      document.removeEventListener('keydown', elsewhere, true);
      settleBurst();
    };
  }, []);

  const clamp = (quantity: number) => Math.min(max, Math.max(min, quantity));

  /** A typed quantity is one deliberate change: reported at once, bounded, ending any burst. */
  const type = (text: string) => {
    const digits = text.replace(/\D/g, '').slice(0, MAX_TYPED_DIGITS);
    setDraft(digits);
    // An emptied field waits for the digits to come; leaving it shows the quantity again.
    if (digits === '') return;
    const typed = Number.parseInt(digits, 10);
    const next = clamp(typed);
    // Past a bound the field shows the bound, so the operator sees the limit at once.
    if (next !== typed) setDraft(String(next));
    if (next === latest.current) return;
    if (settle.current) clearTimeout(settle.current);
    settle.current = null;
    const jumped = next >= JUMP_NOTICE_FROM && next - latest.current > 1;
    setJumpedTo(jumped ? next : null);
    latest.current = next;
    setShown(next);
    reportStep.current?.(next);
    report.current(next);
  };

  const arrows = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      setDraft(null);
      step(event.key === 'ArrowUp' ? 1 : -1);
    }
  };

  const step = (delta: number) => {
    const next = clamp(latest.current + delta);
    if (next === latest.current) return;
    setJumpedTo(null);
    latest.current = next;
    setShown(next);
    reportStep.current?.(next);
    if (!settle.current) report.current(next);
    else clearTimeout(settle.current);
    settle.current = setTimeout(() => {
      settle.current = null;
      report.current(latest.current);
    }, QUANTITY_SETTLE_MS);
  };

  return (
    <Group ref={root} gap={4} wrap="nowrap">
      <ActionIcon
        variant="light"
        aria-label="Diminuir"
        disabled={disabled || shown <= min}
        onClick={() => step(-1)}
      >
        <IconMinus size={16} />
      </ActionIcon>
      <input
        className={classes.quantity}
        aria-label="Quantidade"
        inputMode="numeric"
        autoComplete="off"
        disabled={disabled}
        ref={inputRef}
        value={draft ?? String(shown).padStart(2, '0')}
        // Selected on focus, by keys as by a click, so the digits typed replace the quantity.
        onMouseDown={(event) => {
          focusedByPointer.current = document.activeElement !== event.currentTarget;
        }}
        onMouseUp={(event) => {
          if (!focusedByPointer.current) return;
          focusedByPointer.current = false;
          event.preventDefault();
          event.currentTarget.select();
        }}
        onFocus={(event) => event.currentTarget.select()}
        onChange={(event) => type(event.currentTarget.value)}
        onKeyDown={arrows}
        onBlur={() => setDraft(null)}
      />
      <ActionIcon
        variant="light"
        aria-label="Aumentar"
        disabled={disabled || shown >= max}
        onClick={() => step(1)}
      >
        <IconPlus size={16} />
      </ActionIcon>
      {jumpedTo !== null && jumpedTo === shown && (
        <Text role="status" size="sm" fw={700} className={classes.jump}>
          {jumpNoticeText(jumpedTo)}
        </Text>
      )}
    </Group>
  );
}
