import { Text } from '@mantine/core';
import { modals } from '@mantine/modals';
import type { ReactNode } from 'react';

export interface ConfirmDialogOptions {
  title?: string;
  message: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  onConfirm?: () => void;
  onCancel?: () => void;
  /** Focus "Confirmar" on opening, so Enter confirms (the default focus is the close control). */
  focusConfirm?: boolean;
}

/** Asks the operator to confirm; the dialog closes on either button. */
export function openConfirmDialog({
  title = 'Atenção!',
  message,
  confirmLabel = 'Confirmar',
  cancelLabel = 'Cancelar',
  onConfirm,
  onCancel,
  focusConfirm = false,
}: ConfirmDialogOptions): string {
  return modals.openConfirmModal({
    title,
    centered: true,
    children: typeof message === 'string' ? <Text size="sm">{message}</Text> : message,
    labels: { confirm: confirmLabel, cancel: cancelLabel },
    confirmProps: focusConfirm ? { 'data-autofocus': true } : undefined,
    onConfirm,
    onCancel,
  });
}
