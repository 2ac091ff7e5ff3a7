import { Button, Modal, Paper, SimpleGrid, Stack, Text } from '@mantine/core';
import { IconCreditCard, IconPrinter, IconX } from '@tabler/icons-react';
import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { usePinDialog } from '../../cashier/pin/usePinDialog';
import {
  PRINT_FAILED_TEXT,
  PRINT_FAILURE_TOAST_MS,
  REPRINT_PIN_TITLE,
} from '../../cashier/result/SaleResultView';
import {
  itemWordsOf,
  printButtonText,
  reprintsAllowed,
} from '../../cashier/result/saleResultTexts';
import { formatMoney } from '../../core/format/formatMoney';
import { showToast } from '../../widgets/toast';
import { openConfirmation } from '../checkout/confirmationDialog';
import { printStateText, statusText } from './daySales';
import {
  cancelJournalSale,
  printJournalSale,
  selectJournalEntry,
  verifyJournalPayment,
} from './journalSlice';

export const FIRST_PRINT_TEXT = 'Imprimir';
export const VERIFY_PAYMENT_TEXT = 'Verificar pagamento';
export const STILL_PENDING_TEXT = 'O pagamento ainda não foi confirmado!';

const failureOf = (failure: unknown) =>
  (typeof failure === 'string' && failure) || PRINT_FAILED_TEXT;

/** One sale of the journal: its summary, its first print or reprint, or its pending payment. */
export function DaySaleDetail({
  id,
  onClose,
}: {
  id: number | string | null;
  onClose: () => void;
}) {
  const entry = useAppSelector(selectJournalEntry(id));
  return (
    <Modal opened={entry !== null} onClose={onClose} title="Resumo do pedido" centered size="md">
      {entry && <DetailBody id={entry.id} />}
    </Modal>
  );
}

function DetailBody({ id }: { id: number | string }) {
  const dispatch = useAppDispatch();
  const entry = useAppSelector(selectJournalEntry(id));
  const reprint = useAppSelector((state) => state.auth.user?.permissions?.reprint);
  const { openPinDialog, pinDialog } = usePinDialog();
  const [busy, setBusy] = useState(false);
  if (!entry) return null;

  const words = itemWordsOf(entry.module);
  const allowed = reprintsAllowed(reprint);
  const printed = Boolean(entry.printedAt);

  // One operation at a time; a double click runs it once.
  const run = async (operation: () => Promise<unknown>, onFailure: (failure: unknown) => void) => {
    if (busy) return;
    setBusy(true);
    try {
      await operation();
    } catch (failure) {
      onFailure(failure);
    } finally {
      setBusy(false);
    }
  };
  const showFailure = (failure: unknown) =>
    showToast({ kind: 'error', message: failureOf(failure), autoClose: PRINT_FAILURE_TOAST_MS });

  const printNow = (isReprint: boolean) =>
    void run(() => dispatch(printJournalSale({ id, reprint: isReprint })).unwrap(), showFailure);

  // A first print needs no PIN: it is not a reprint.
  const clickPrint = () => {
    if (!printed) printNow(false);
    else if (reprint === 'yes') printNow(true);
    else if (reprint === 'yesWithPIN')
      openPinDialog({ title: REPRINT_PIN_TITLE, onSuccess: () => printNow(true) });
  };

  const verify = () =>
    void run(async () => {
      const status = await dispatch(verifyJournalPayment(id)).unwrap();
      if (status === 'pending') showToast({ kind: 'info', message: STILL_PENDING_TEXT });
    }, showFailure);

  const confirmCancel = () =>
    openConfirmation({
      title: 'Cancelamento de Pedido',
      message: 'Tem certeza que deseja cancelar o pedido?',
      colorScheme: 'danger',
      buttonConfirm: { text: 'Confirmar' },
      buttonCancel: { text: 'Fechar' },
      onConfirm: () =>
        void run(
          () => dispatch(cancelJournalSale(id)).unwrap(),
          (failure) =>
            showToast({
              kind: 'error',
              title: 'Ops, não foi possível cancelar :(',
              message: typeof failure === 'string' ? failure : '',
            }),
        ),
    });

  return (
    <Stack gap="md">
      <Paper withBorder p="md" radius="md">
        <Text size="sm">Número: {String(entry.numero ?? '')}</Text>
        <Text size="sm">Forma de pagamento: {entry.paymentMethod ?? ''}</Text>
        <Text size="sm">Valor total: {formatMoney(entry.total)}</Text>
        <Text size="sm">Situação: {statusText(entry)}</Text>
        {entry.status === 'paid' && <Text size="sm">Impressão: {printStateText(entry)}</Text>}
      </Paper>
      {entry.status === 'paid' && (
        <Button
          size="md"
          tt="uppercase"
          leftSection={<IconPrinter size={18} />}
          loading={busy}
          disabled={printed && !allowed}
          onClick={clickPrint}
        >
          {printed ? printButtonText(true, allowed, words) : FIRST_PRINT_TEXT}
        </Button>
      )}
      {entry.status === 'pending' && (
        <SimpleGrid cols={{ base: 1, xs: 2 }}>
          <Button
            size="md"
            tt="uppercase"
            color="red"
            variant="light"
            leftSection={<IconX size={18} />}
            disabled={busy}
            onClick={confirmCancel}
          >
            Cancelar venda
          </Button>
          <Button
            size="md"
            tt="uppercase"
            leftSection={<IconCreditCard size={18} />}
            loading={busy}
            onClick={verify}
          >
            {VERIFY_PAYMENT_TEXT}
          </Button>
        </SimpleGrid>
      )}
      {pinDialog}
    </Stack>
  );
}
