import { Button, Divider, Group, Modal, Stack, Text } from '@mantine/core';
import { IconCheck } from '@tabler/icons-react';
import { useCallback, useMemo, useState, type ReactElement } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import {
  addAmounts,
  amountIsGreater,
  amountIsLess,
  subtractAmounts,
  toCents,
} from '../../core/format/amounts';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackBox, MoneyInput } from '../../widgets';
import type { CartDialogOptions } from './cartDialogOptions';
import {
  selectActiveCoupon,
  selectCartDiscount,
  selectCartTotals,
  updateDiscountCart,
} from './cartSlice';

/** A manual discount replaces the coupon: the operator is told before confirming. */
export const couponReplacedText = (code: string) =>
  `O cupom ${code} será removido: a venda tem um cupom ou um desconto, nunca os dois.`;

export interface DiscountDialogProps extends CartDialogOptions {
  opened: boolean;
  onClose: () => void;
}

/** What the field holds: an amount, nothing (cleared), or something that is not a number. */
type Entry = number | null;

/**
 * The refusal of a discount entry, or null when it may be applied. An empty field counts as 0;
 * the bound is the items amount, without the service fee.
 */
export function discountEntryError(entry: Entry, amountItems: number): string | null {
  const value = entry ?? 0;
  if (!Number.isFinite(value) || value < 0) {
    return `O valor do desconto informado é inválido!${value}`;
  }
  // Read at cents, like the items amount it is compared with.
  if (amountIsGreater(toCents(value), amountItems)) {
    return 'O valor do desconto não pode ser maior do que o valor subtotal!';
  }
  return null;
}

function DiscountForm({
  onConfirm,
  onCancel,
  onClose,
}: Omit<DiscountDialogProps, 'opened' | 'title'>) {
  const dispatch = useAppDispatch();
  const { amount_items, amount_fee } = useAppSelector(selectCartTotals);
  const discount = useAppSelector(selectCartDiscount);
  const coupon = useAppSelector(selectActiveCoupon);
  const [entry, setEntry] = useState<Entry>(discount);
  const [error, setError] = useState<string | null>(null);

  const subtotal = addAmounts(amount_items, amount_fee);
  const valid = entry !== null && Number.isFinite(entry);
  const total =
    valid && !amountIsLess(subtotal, entry) ? formatMoney(subtractAmounts(subtotal, entry)) : '-';

  const cancel = () => {
    onCancel?.();
    onClose();
  };

  const confirm = () => {
    const refusal = discountEntryError(entry, amount_items);
    if (refusal) {
      setError(refusal);
      return;
    }
    dispatch(updateDiscountCart(entry ?? 0));
    onConfirm?.();
    onClose();
  };

  return (
    <Stack>
      {error && <FeedbackBox kind="error" message={error} />}
      {coupon?.code && (
        <FeedbackBox kind="warning" title="Atenção!" message={couponReplacedText(coupon.code)} />
      )}
      <Group justify="space-between">
        <Text>Valor subtotal</Text>
        <Text fw={700}>{formatMoney(subtotal)}</Text>
      </Group>
      <Group justify="space-between">
        <Text>Valor total</Text>
        <Text fw={700} aria-label="Valor total">
          {total}
        </Text>
      </Group>
      <Divider />
      <Text>Valor do desconto:</Text>
      <MoneyInput
        aria-label="Valor do desconto"
        placeholder="R$ 0,00"
        data-autofocus
        value={entry}
        onChange={(amount) => {
          setEntry(amount);
          setError(null);
        }}
        onSubmit={confirm}
      />
      <Group grow>
        <Button color="red" variant="light" onClick={cancel}>
          Cancelar
        </Button>
        <Button color="green" rightSection={<IconCheck size={18} />} onClick={confirm}>
          Confirmar
        </Button>
      </Group>
    </Stack>
  );
}

/** Asks for a manual discount in reais, bounded by the items amount. */
export function DiscountDialog({ opened, title, onClose, ...callbacks }: DiscountDialogProps) {
  return (
    <Modal
      opened={opened}
      onClose={onClose}
      title={title ?? 'Aplicar desconto no pedido'}
      centered
      closeButtonProps={{ 'aria-label': 'Fechar' }}
    >
      {/* Mounted only while open: closing resets the entry and the error. */}
      {opened && <DiscountForm {...callbacks} onClose={onClose} />}
    </Modal>
  );
}

/** One discount dialog per screen: render `discountDialog` and open it with a title and callbacks. */
export function useDiscountDialog(): {
  openDiscountDialog: (options?: CartDialogOptions) => void;
  closeDiscountDialog: () => void;
  discountDialog: ReactElement;
} {
  const [options, setOptions] = useState<CartDialogOptions | null>(null);
  const openDiscountDialog = useCallback((next: CartDialogOptions = {}) => setOptions(next), []);
  const closeDiscountDialog = useCallback(() => setOptions(null), []);
  const discountDialog = useMemo(
    () => <DiscountDialog {...options} opened={options !== null} onClose={closeDiscountDialog} />,
    [options, closeDiscountDialog],
  );
  return { openDiscountDialog, closeDiscountDialog, discountDialog };
}
