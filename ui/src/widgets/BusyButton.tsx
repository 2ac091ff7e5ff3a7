import { Button, Loader, type ButtonProps } from '@mantine/core';
import type { ComponentPropsWithoutRef } from 'react';

export type BusyButtonProps = ButtonProps &
  Omit<ComponentPropsWithoutRef<'button'>, keyof ButtonProps> & { busy?: boolean };

/** A button that, while busy, is disabled and reads "Processando..." beside a spinner. */
export function BusyButton({
  busy = false,
  children,
  leftSection,
  disabled,
  ...props
}: BusyButtonProps) {
  return (
    <Button
      {...props}
      disabled={busy || disabled}
      leftSection={busy ? <Loader size="xs" color="gray" /> : leftSection}
    >
      {busy ? 'Processando...' : children}
    </Button>
  );
}
