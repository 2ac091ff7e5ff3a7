import { modals } from '@mantine/modals';
import type { ReactNode } from 'react';
import { FeedbackBox } from '../../widgets';

/** A look by name: "positive", "destructive" or "danger", "default", or a feedback kind. */
export type ColorScheme =
  | 'positive'
  | 'destructive'
  | 'danger'
  | 'default'
  | 'info'
  | 'success'
  | 'warning'
  | (string & {});

export interface ConfirmationButton {
  text?: string;
  colorScheme?: ColorScheme;
}

export interface ConfirmationOptions {
  title?: string;
  message?: ReactNode;
  colorScheme?: ColorScheme;
  onConfirm?: () => void;
  onCancel?: () => void;
  buttonConfirm?: ConfirmationButton;
  buttonCancel?: ConfirmationButton;
}

const BUTTON_LOOKS: Record<string, { color?: string; variant: string }> = {
  positive: { color: 'green', variant: 'filled' },
  success: { color: 'green', variant: 'filled' },
  destructive: { color: 'red', variant: 'filled' },
  danger: { color: 'red', variant: 'filled' },
  error: { color: 'red', variant: 'filled' },
  warning: { color: 'yellow', variant: 'filled' },
  info: { color: 'blue', variant: 'filled' },
  default: { variant: 'default' },
};

function buttonLook(scheme: ColorScheme | undefined, fallback: ColorScheme) {
  return BUTTON_LOOKS[scheme ?? fallback] ?? BUTTON_LOOKS[fallback];
}

/**
 * Asks the operator to confirm. Either button runs its callback and closes; Escape, a click
 * outside or the close control only close. Returns the dialog's id for closeConfirmation.
 */
export function openConfirmation({
  title,
  message,
  colorScheme,
  onConfirm,
  onCancel,
  buttonConfirm,
  buttonCancel,
}: ConfirmationOptions): string {
  return modals.openConfirmModal({
    title: title ?? 'Atenção!',
    centered: true,
    size: 'md',
    children:
      message !== undefined && message !== null && message !== '' ? (
        <FeedbackBox kind={colorScheme ?? 'info'} title="Atenção!" message={message} />
      ) : null,
    labels: {
      confirm: buttonConfirm?.text ?? 'Confirmar',
      cancel: buttonCancel?.text ?? 'Cancelar',
    },
    confirmProps: {
      size: 'lg',
      ...buttonLook(buttonConfirm?.colorScheme ?? colorScheme, 'positive'),
    },
    cancelProps: {
      size: 'lg',
      ...buttonLook(buttonCancel?.colorScheme ?? colorScheme, 'destructive'),
    },
    groupProps: { grow: true },
    onConfirm,
    onCancel,
  });
}

export function closeConfirmation(id: string): void {
  modals.close(id);
}
