import { notifications } from '@mantine/notifications';

export type ToastKind = 'success' | 'error' | 'warning' | 'info';

const COLORS: Record<ToastKind, string> = {
  success: 'green',
  error: 'red',
  warning: 'yellow',
  info: 'blue',
};

export interface ToastOptions {
  kind: ToastKind;
  message: string;
  title?: string;
  /** Milliseconds before it closes; print failures stay 10 000 ms. */
  autoClose?: number;
}

/** A transient outcome told to the operator, coloured by its kind. */
export function showToast({ kind, message, title, autoClose = 4000 }: ToastOptions): string {
  return notifications.show({ color: COLORS[kind], title, message, autoClose });
}
