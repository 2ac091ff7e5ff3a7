import { Alert, Button, Modal, Paper, SimpleGrid, Stack, Text } from '@mantine/core';
import { IconCopy, IconCreditCard, IconPrinter, IconRefresh, IconX } from '@tabler/icons-react';
import { useMemo, useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { usePinDialog } from '../../cashier/pin/usePinDialog';
import {
  PRINT_FAILED_TEXT,
  PRINT_FAILURE_TOAST_MS,
  REPRINT_PIN_TITLE,
} from '../result/SaleResultView';
import { itemWordsOf, printButtonText, reprintsAllowed } from '../result/saleResultTexts';
import { formatMoney } from '../../core/format/formatMoney';
import { showToast } from '../../widgets/toast';
import { WRAPPING_LABEL } from '../../widgets/wrappingLabel';
import { openConfirmation } from '../checkout/confirmationDialog';
import { printSale } from '../../printer/jobs/printSale';
import { selectSalePrint } from '../../printer/jobs/salePrintStatus';
import {
  OFFLINE_REFUSED_ADVICE,
  OFFLINE_REFUSED_TEXT,
  printStateText,
  refundedAmountOf,
  statusText,
} from './daySales';
import {
  cancelJournalSale,
  resolveJournalSales,
  selectJournalEntry,
  verifyJournalPayment,
} from './journalSlice';
import { RefundSaleButton } from '../refund/RefundSaleButton';
import { REPRINT_ALL_TEXT } from './printResume';
import { usePrintResume } from './usePrintResume';

export const FIRST_PRINT_TEXT = 'Imprimir';
export const VERIFY_PAYMENT_TEXT = 'Verificar pagamento';
export const STILL_PENDING_TEXT = 'O pagamento ainda não foi confirmado!';
export const VERIFY_TEXT = 'Verificar';
export const UNCONFIRMED_TEXT =
  'O servidor não confirmou o registro desta venda. O terminal pergunta de novo sozinho até ter a resposta.';
export const STILL_UNCONFIRMED_TEXT = 'O servidor ainda não respondeu. Tente de novo em instantes.';

const failureOf = (failure: unknown) =>
  (typeof failure === 'string' && failure) || PRINT_FAILED_TEXT;

/** One sale of the ledger: its summary, its first print or reprint, or its pending payment. */
export function DaySaleDetail({
  saleKey,
  onClose,
}: {
  saleKey: string | null;
  onClose: () => void;
}) {
  const entry = useAppSelector(selectJournalEntry(saleKey));
  return (
    <Modal opened={entry !== null} onClose={onClose} title="Resumo do pedido" centered size="md">
      {entry && <DetailBody saleKey={entry.key} />}
    </Modal>
  );
}

function DetailBody({ saleKey }: { saleKey: string }) {
  const dispatch = useAppDispatch();
  const selectPrint = useMemo(() => selectSalePrint(saleKey), [saleKey]);
  const { entry, printing: printingNow } = useAppSelector(selectPrint);
  const reprint = useAppSelector((state) => state.auth.user?.permissions?.reprint);
  const { openPinDialog, pinDialog } = usePinDialog();
  const [busy, setBusy] = useState(false);
  const { resumeText, firstPage, details, chooser } = usePrintResume(entry, printingNow);
  if (!entry) return null;

  const words = itemWordsOf(entry.module);
  const refunded = refundedAmountOf(entry);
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
    run(
      () =>
        dispatch(
          printSale({
            key: saleKey,
            reprint: isReprint,
            firstPage: isReprint ? undefined : firstPage,
          }),
        ).unwrap(),
      showFailure,
    );

  // Every page again is a reprint ("2ª via"), under the reprint permission.
  const reprintAll = () => {
    if (reprint === 'yes') void printNow(true);
    else if (reprint === 'yesWithPIN')
      openPinDialog({ title: REPRINT_PIN_TITLE, onSuccess: () => void printNow(true) });
  };
  // A first print, or the rest of a cut one, needs no PIN: it is not a reprint.
  const clickPrint = () => (printed ? reprintAll() : void printNow(false));

  // A transfer found paid prints at once, as the sale result view does.
  const verify = () =>
    void run(async () => {
      const status = await dispatch(verifyJournalPayment(entry)).unwrap();
      if (status === 'pending') showToast({ kind: 'info', message: STILL_PENDING_TEXT });
      if (status === 'paid')
        await dispatch(printSale({ key: saleKey, reprint: false }))
          .unwrap()
          .catch(showFailure);
    }, showFailure);

  const resolve = () =>
    void run(async () => {
      const resolved = await dispatch(resolveJournalSales({ key: saleKey })).unwrap();
      if (resolved.length === 0) showToast({ kind: 'info', message: STILL_UNCONFIRMED_TEXT });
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
          () => dispatch(cancelJournalSale(entry)).unwrap(),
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
        {refunded > 0 && <Text size="sm">Valor estornado: {formatMoney(refunded)}</Text>}
        <Text size="sm">Situação: {statusText(entry)}</Text>
        {entry.status === 'paid' && (
          <Text size="sm">Impressão: {printStateText(entry, printingNow)}</Text>
        )}
        {(entry.items ?? []).map((item, index) => (
          <Text size="sm" key={index}>
            {item.quantity} x {item.name}
          </Text>
        ))}
      </Paper>
      {entry.status === 'paid' && details && (
        <Alert color="orange" variant="light">
          <Stack gap="xs">
            {details}
            {chooser}
          </Stack>
        </Alert>
      )}
      {entry.status === 'paid' && (
        <Button
          size="md"
          tt="uppercase"
          leftSection={<IconPrinter size={18} />}
          loading={busy || printingNow}
          disabled={printed && !allowed}
          onClick={clickPrint}
          {...WRAPPING_LABEL}
        >
          {printed ? printButtonText(true, allowed, words) : (resumeText ?? FIRST_PRINT_TEXT)}
        </Button>
      )}
      {entry.status === 'paid' && !printed && resumeText && allowed && (
        <Button
          size="md"
          variant="light"
          leftSection={<IconCopy size={18} />}
          disabled={busy || printingNow}
          onClick={reprintAll}
          {...WRAPPING_LABEL}
        >
          {REPRINT_ALL_TEXT}
        </Button>
      )}
      <RefundSaleButton entry={entry} />
      {entry.status === 'registering' && (
        <>
          <Alert color="orange" variant="light">
            <Text size="sm">{UNCONFIRMED_TEXT}</Text>
          </Alert>
          <Button
            size="md"
            tt="uppercase"
            leftSection={<IconRefresh size={18} />}
            loading={busy}
            onClick={resolve}
          >
            {VERIFY_TEXT}
          </Button>
        </>
      )}
      {entry.status === 'refused' && (entry.refusal || entry.offline) && (
        <Alert color="red" variant="light" title={entry.offline ? OFFLINE_REFUSED_TEXT : undefined}>
          {entry.refusal && <Text size="sm">{entry.refusal}</Text>}
          {entry.offline && <Text size="sm">{OFFLINE_REFUSED_ADVICE}</Text>}
        </Alert>
      )}
      {/* One full-width action a line, as the print and the refund: half of this dialog cut
          "VERIFICAR PAGAMENTO" short. */}
      {entry.status === 'pending' && (
        <SimpleGrid cols={1}>
          <Button
            size="md"
            tt="uppercase"
            color="red"
            variant="light"
            leftSection={<IconX size={18} />}
            disabled={busy}
            onClick={confirmCancel}
            {...WRAPPING_LABEL}
          >
            Cancelar venda
          </Button>
          <Button
            size="md"
            tt="uppercase"
            leftSection={<IconCreditCard size={18} />}
            loading={busy}
            onClick={verify}
            {...WRAPPING_LABEL}
          >
            {VERIFY_PAYMENT_TEXT}
          </Button>
        </SimpleGrid>
      )}
      {pinDialog}
    </Stack>
  );
}
