import { Text } from '@mantine/core';
import { modals } from '@mantine/modals';
import type { ReactNode } from 'react';

export interface ConfirmDialogOptions {
  title?: string;
  message: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  onConfirm?: () => void;
  /** The cancel button; also Escape, the close control and a click outside, unless `onDismiss`. */
  onCancel?: () => void;
  /**
   * Escape, the close control and a click outside, when they must not do what the cancel
   * button does (a cancel button that goes on: "Continuar mesmo assim").
   */
  onDismiss?: () => void;
  /** Focus "Confirmar" on opening, so Enter confirms (the default focus is the close control). */
  focusConfirm?: boolean;
}

/**
 * Asks the operator to confirm. Each way out calls one answer once: the confirm button
 * `onConfirm`, every other way `onCancel` (or `onDismiss`). The dialog library closes through the
 * same hook after either button, so the answer given first is the one that counts.
 */
export function openConfirmDialog({
  title = 'Atenção!',
  message,
  confirmLabel = 'Confirmar',
  cancelLabel = 'Cancelar',
  onConfirm,
  onCancel,
  onDismiss = onCancel,
  focusConfirm = false,
}: ConfirmDialogOptions): string {
  let answered = false;
  const answer = (callback: (() => void) | undefined) => () => {
    if (answered) return;
    answered = true;
    callback?.();
  };
  return modals.openConfirmModal({
    title,
    centered: true,
    children: typeof message === 'string' ? <Text size="sm">{message}</Text> : message,
    labels: { confirm: confirmLabel, cancel: cancelLabel },
    confirmProps: focusConfirm ? { 'data-autofocus': true } : undefined,
    onConfirm: answer(onConfirm),
    onCancel: answer(onCancel),
    onClose: answer(onDismiss),
  });
}
