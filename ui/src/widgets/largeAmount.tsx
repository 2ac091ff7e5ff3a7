import { Text } from '@mantine/core';
import { modals } from '@mantine/modals';
import { formatMoney } from '../core/format/formatMoney';

/** Cash amounts above this are asked once more before they count: R$ 5.000,00. */
export const LARGE_CASH_AMOUNT = 5000;

export const largeAmountQuestion = (amount: number) =>
  `O valor informado é ${formatMoney(amount)}. Está correto?`;

/**
 * True at once for an amount up to `LARGE_CASH_AMOUNT`; above it, true only when the operator
 * confirms the amount shown. "Corrigir" holds the focus, so a second Enter typed out of habit
 * goes back to the field instead of accepting a mistyped amount.
 */
export function confirmLargeAmount(amount: number | null): Promise<boolean> {
  if (amount === null || amount <= LARGE_CASH_AMOUNT) return Promise.resolve(true);
  return new Promise((resolve) => {
    modals.openConfirmModal({
      title: 'Confirme o valor',
      centered: true,
      children: <Text size="sm">{largeAmountQuestion(amount)}</Text>,
      labels: { confirm: `Sim, ${formatMoney(amount)}`, cancel: 'Corrigir' },
      cancelProps: { 'data-autofocus': true },
      onConfirm: () => resolve(true),
      onCancel: () => resolve(false),
      onClose: () => resolve(false),
    });
  });
}
