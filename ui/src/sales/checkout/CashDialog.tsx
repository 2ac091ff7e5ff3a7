import { Button, Divider, Group, Modal, Stack, Text } from '@mantine/core';
import { useCallback, useRef, useState, type ReactElement } from 'react';
import { amountIsLess, subtractAmounts, toCents } from '../../core/format/amounts';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackBox, MoneyInput } from '../../widgets';
import { dialogIsOnTop, KeyHint, useFunctionKeys } from '../../widgets/functionKeys';
import { QUICK_CASH_KEYS, quickCashAmounts } from './quickCash';

export interface CashDialogOptions {
  title: string;
  /** Receives what the buyer handed over and the change, shown later with the sale's result. */
  onConfirm?: (cash: { received: number; change: number }) => void;
  onCancel?: () => void;
}

interface OpenCash extends CashDialogOptions {
  opened: boolean;
}

const CLOSED: OpenCash = { opened: false, title: '' };

/** The change for the amount handed over, or null while it does not cover the charge. */
export function cashChange(paid: number | null, charged: number): number | null {
  if (paid === null || !Number.isFinite(paid) || amountIsLess(toCents(paid), charged)) return null;
  return subtractAmounts(toCents(paid), charged);
}

/** The refusal of an amount handed over, or null when it covers the charge. */
export function cashRefusal(paid: number | null, charged: number): string | null {
  if (paid === null || !Number.isFinite(paid) || paid <= 0) {
    return 'Informe o valor pago em dinheiro!';
  }
  // Read at cents, like the charge: "6,60" pays a total of 6,60.
  if (amountIsLess(toCents(paid), charged)) {
    return 'O valor pago não pode ser menor do que o valor cobrado!';
  }
  return null;
}

/**
 * The cash dialog of the checkout: shows the charge and the change for what the buyer hands
 * over. The amount handed over is shown only, never recorded.
 */
export function useCashDialog(charged: number): {
  openCashDialog: (options: CashDialogOptions) => void;
  closeCashDialog: () => void;
  cashDialog: ReactElement;
} {
  const [dialog, setDialog] = useState<OpenCash>(CLOSED);
  const [paid, setPaid] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);

  const closeCashDialog = useCallback(() => {
    setDialog(CLOSED);
    setPaid(null);
    setError(null);
  }, []);

  const openCashDialog = useCallback(
    (options: CashDialogOptions) => {
      setPaid(charged);
      setError(null);
      setDialog({ ...options, opened: true });
    },
    [charged],
  );

  const confirm = (amount: number | null = paid) => {
    const refusal = cashRefusal(amount, charged);
    if (refusal) {
      setError(refusal);
      return;
    }
    const onConfirm = dialog.onConfirm;
    closeCashDialog();
    onConfirm?.({ received: amount ?? charged, change: cashChange(amount, charged) ?? 0 });
  };

  const cancel = () => {
    const onCancel = dialog.onCancel;
    closeCashDialog();
    onCancel?.();
  };

  const change = cashChange(paid, charged);
  // The exact amount and the next two round notes, one key each; Enter then confirms.
  const inside = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const quick = quickCashAmounts(charged);
  const choose = (amount: number) => {
    setPaid(amount);
    setError(null);
    // Back in the field, so Enter confirms what was chosen.
    field.current?.focus();
  };
  useFunctionKeys(
    QUICK_CASH_KEYS.map((key, index) => ({
      key,
      action: () => choose(quick[index]),
      enabled: dialog.opened && index < quick.length,
    })),
    () => dialogIsOnTop(inside),
  );
  const cashDialog = (
    <Modal
      opened={dialog.opened}
      onClose={closeCashDialog}
      title={dialog.title}
      centered
      styles={{ title: { fontWeight: 700, fontSize: 'var(--mantine-font-size-xl)' } }}
    >
      <Stack gap="md" ref={inside}>
        {error && <FeedbackBox kind="error" message={error} />}
        <Group justify="space-between">
          <Text size="lg">Valor cobrado</Text>
          <Text size="lg" fw={700}>
            {formatMoney(charged)}
          </Text>
        </Group>
        <Group justify="space-between">
          <Text size="lg">Valor do troco</Text>
          <Text size="lg" fw={700} c={change === null ? 'dimmed' : 'green'}>
            {change === null ? '-' : formatMoney(change)}
          </Text>
        </Group>
        <Divider />
        <MoneyInput
          label="Valor pago:"
          size="lg"
          data-autofocus
          getInputRef={field}
          value={paid}
          onChange={(amount) => {
            setPaid(amount);
            setError(null);
          }}
          onSubmit={(amount) => confirm(amount)}
        />
        <Group grow gap="xs" aria-label="Valores rápidos" role="group">
          {quick.map((amount, index) => (
            <Button
              key={amount}
              variant="light"
              // Narrow padding: three amounts up to "R$ 1.000,00" fit the dialog's width whole.
              px={6}
              styles={{ section: { marginInlineEnd: 6 } }}
              leftSection={<KeyHint keyName={QUICK_CASH_KEYS[index]} />}
              aria-keyshortcuts={QUICK_CASH_KEYS[index]}
              onClick={() => choose(amount)}
            >
              {formatMoney(amount)}
            </Button>
          ))}
        </Group>
        <Group grow>
          <Button size="lg" color="red" onClick={cancel}>
            Cancelar
          </Button>
          <Button size="lg" color="green" onClick={() => confirm()}>
            Confirmar
          </Button>
        </Group>
      </Stack>
    </Modal>
  );

  return { openCashDialog, closeCashDialog, cashDialog };
}
