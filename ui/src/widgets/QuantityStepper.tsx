import { ActionIcon, Group, Text } from '@mantine/core';
import { IconMinus, IconPlus } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';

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
}

export function QuantityStepper({
  value,
  min = 0,
  max = Number.MAX_SAFE_INTEGER,
  disabled = false,
  onChange,
  onStep,
}: QuantityStepperProps) {
  const [shown, setShown] = useState(value);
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

  useEffect(() => () => clearTimeout(settle.current ?? undefined), []);

  const step = (delta: number) => {
    const next = Math.min(max, Math.max(min, latest.current + delta));
    if (next === latest.current) return;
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
    <Group gap="xs" wrap="nowrap">
      <ActionIcon
        variant="light"
        aria-label="Diminuir"
        disabled={disabled || shown <= min}
        onClick={() => step(-1)}
      >
        <IconMinus size={16} />
      </ActionIcon>
      <Text fw={700} miw={28} ta="center" aria-live="polite">
        {String(shown).padStart(2, '0')}
      </Text>
      <ActionIcon
        variant="light"
        aria-label="Aumentar"
        disabled={disabled || shown >= max}
        onClick={() => step(1)}
      >
        <IconPlus size={16} />
      </ActionIcon>
    </Group>
  );
}
