import { Group, Modal, Stack, Text, TextInput } from '@mantine/core';
import { IconCheck } from '@tabler/icons-react';
import { useCallback, useMemo, useState, type ReactElement } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { BusyButton, FeedbackBox } from '../../widgets';
import type { CartDialogOptions } from '../cart/cartDialogOptions';
import { addCouponCart, removeCouponCart, selectActiveCoupon } from '../cart/cartSlice';

export interface CouponDialogProps extends CartDialogOptions {
  opened: boolean;
  onClose: () => void;
}

/** Codes are typed without spaces and in capitals; the service lower-cases them itself. */
export function normaliseCouponCode(text: string): string {
  return text.replace(/\s/g, '').toUpperCase();
}

function CouponForm({ onConfirm, onCancel, onClose }: Omit<CouponDialogProps, 'opened' | 'title'>) {
  const dispatch = useAppDispatch();
  const activeCode = useAppSelector(selectActiveCoupon)?.code ?? null;
  const [code, setCode] = useState(activeCode ?? '');
  const [seenCode, setSeenCode] = useState(activeCode);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  // The field follows the cart's coupon while the dialog is open.
  if (seenCode !== activeCode) {
    setSeenCode(activeCode);
    setCode(activeCode ?? '');
  }

  const cancel = () => {
    onCancel?.();
    onClose();
  };

  const confirm = async () => {
    if (!code) {
      dispatch(removeCouponCart());
      onConfirm?.();
      onClose();
      return;
    }
    setBusy(true);
    const outcome = await dispatch(addCouponCart({ code }));
    if (addCouponCart.fulfilled.match(outcome)) {
      onConfirm?.();
      onClose();
      return;
    }
    setBusy(false);
    setError(outcome.payload ?? outcome.error.message ?? null);
  };

  return (
    <Stack>
      {error && <FeedbackBox kind="error" message={error} />}
      <Text>Digite o código do cupom:</Text>
      <TextInput
        aria-label="Código do cupom"
        placeholder="Código do cupom"
        maxLength={35}
        autoComplete="off"
        autoCorrect="off"
        autoCapitalize="off"
        spellCheck={false}
        data-autofocus
        styles={{ input: { textAlign: 'center', fontWeight: 700 } }}
        value={code}
        onChange={(event) => {
          setCode(normaliseCouponCode(event.currentTarget.value));
          setError(null);
        }}
        // Enter confirms, as in every dialog of the sale.
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
          event.preventDefault();
          if (!busy) void confirm();
        }}
      />
      <Group grow>
        <BusyButton color="red" variant="light" busy={busy} onClick={cancel}>
          Cancelar
        </BusyButton>
        <BusyButton
          color="green"
          busy={busy}
          rightSection={<IconCheck size={18} />}
          onClick={() => void confirm()}
        >
          Confirmar
        </BusyButton>
      </Group>
    </Stack>
  );
}

/** Asks for a coupon code and applies it to the cart; an empty field removes the coupon. */
export function CouponDialog({ opened, title, onClose, ...callbacks }: CouponDialogProps) {
  return (
    <Modal
      opened={opened}
      onClose={onClose}
      title={title ?? 'Aplicar cupom de desconto'}
      centered
      closeButtonProps={{ 'aria-label': 'Fechar' }}
    >
      {/* Mounted only while open: closing resets the field, the error and the busy state. */}
      {opened && <CouponForm {...callbacks} onClose={onClose} />}
    </Modal>
  );
}

/** One coupon dialog per screen: render `couponDialog` and open it with a title and callbacks. */
export function useCouponDialog(): {
  openCouponDialog: (options?: CartDialogOptions) => void;
  closeCouponDialog: () => void;
  couponDialog: ReactElement;
} {
  const [options, setOptions] = useState<CartDialogOptions | null>(null);
  const openCouponDialog = useCallback((next: CartDialogOptions = {}) => setOptions(next), []);
  const closeCouponDialog = useCallback(() => setOptions(null), []);
  const couponDialog = useMemo(
    () => <CouponDialog {...options} opened={options !== null} onClose={closeCouponDialog} />,
    [options, closeCouponDialog],
  );
  return { openCouponDialog, closeCouponDialog, couponDialog };
}
