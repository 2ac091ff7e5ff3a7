import { Button, Paper, SimpleGrid, Stack, Text, ThemeIcon, Title } from '@mantine/core';
import { IconCheck, IconPlus, IconPrinter } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';
import { selectAppMode, selectHasPrinter } from '../../app/appSlice';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { PaperLowNotice } from '../../printer/PaperLowNotice';
import { PrintProgressText } from '../../printer/PrintProgressText';
import { printJob } from '../../printer/printerSlice';
import { registerReprintOrder } from '../../sales/order/orderSlice';
import type { OrderRecord } from '../../sales/order/orderTypes';
import { clearCheckout } from '../../sales/payment/paymentSlice';
import { showToast } from '../../widgets/toast';
import { usePinDialog } from '../pin/usePinDialog';
import { makeOrderPrintJob } from '../printJobs/orderPrintJobs';
import {
  itemWordsOf,
  newSaleRefusedText,
  printButtonText,
  reprintsAllowed,
} from './saleResultTexts';

export const SALE_DONE_TEXT = 'Venda finalizada com sucesso!';
export const PRINT_FAILED_TEXT = 'Ocorreu um erro inesperado na impressão.';
export const REPRINT_PIN_TITLE = 'Autorização reimpressão';
/** Print failures stay longer than other toasts. */
export const PRINT_FAILURE_TOAST_MS = 10_000;

function failureText(failure: unknown): string {
  const text =
    typeof failure === 'string' ? failure : failure instanceof Error ? failure.message : '';
  return text || PRINT_FAILED_TEXT;
}

const showPrintFailure = (failure: unknown) =>
  showToast({ kind: 'error', message: failureText(failure), autoClose: PRINT_FAILURE_TOAST_MS });

/** `printed`: undefined before any print was tried, then whether the items are printed. */
type Printed = boolean | undefined;

/** The last view of a checkout: the sale's summary, its print and reprints, and "Nova venda". */
export function SaleResultView({ order }: { order: OrderRecord }) {
  const dispatch = useAppDispatch();
  const moduleId = useAppSelector(selectAppMode)?.id;
  const hasPrinter = useAppSelector(selectHasPrinter);
  const reprint = useAppSelector((state) => state.auth.user?.permissions?.reprint);
  const { openPinDialog, pinDialog } = usePinDialog();
  const words = itemWordsOf(moduleId);

  const [printed, setPrintedState] = useState<Printed>(undefined);
  const [printing, setPrinting] = useState(false);
  // The handlers read the latest value, also from a PIN dialog opened before a change.
  const printedRef = useRef<Printed>(undefined);
  const setPrinted = (value: Printed) => {
    printedRef.current = value;
    setPrintedState(value);
  };

  const print = async (reprintMark: boolean) => {
    const job = await makeOrderPrintJob(order, moduleId, reprintMark);
    await dispatch(printJob({ job })).unwrap();
  };

  // Once per view: the order's items print on their own as soon as the view shows.
  const autoPrinted = useRef(false);
  useEffect(() => {
    if (autoPrinted.current || order.id === undefined || order.id === null) return;
    autoPrinted.current = true;
    setPrinted(false);
    setPrinting(true);
    print(false).then(
      () => {
        setPrinted(true);
        setPrinting(false);
      },
      (failure: unknown) => {
        setPrinted(false);
        setPrinting(false);
        showPrintFailure(failure);
      },
    );
    // Only the first showing prints; later renders never print again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [order.id]);

  // Set from the click on, before the button shows it: a double click prints once.
  const clicked = useRef(false);
  const printNow = async () => {
    if (clicked.current) return;
    clicked.current = true;
    const before = printedRef.current;
    const isReprint = before === true;
    try {
      let job;
      try {
        job = await makeOrderPrintJob(order, moduleId, isReprint);
      } catch (failure) {
        showPrintFailure(failure);
        return;
      }
      setPrinting(true);
      setPrinted(true);
      try {
        await dispatch(printJob({ job })).unwrap();
      } catch (failure) {
        showPrintFailure(failure);
        setPrinted(before);
        setPrinting(false);
        return;
      }
      // The reprint stands even when its registration fails; the order store logs that.
      if (isReprint) void dispatch(registerReprintOrder({ id: order.id }));
      setPrinting(false);
    } finally {
      clicked.current = false;
    }
  };

  const clickPrint = () => {
    if (printedRef.current !== true || reprint === 'yes') void printNow();
    else if (reprint === 'yesWithPIN') {
      openPinDialog({ title: REPRINT_PIN_TITLE, onSuccess: () => void printNow() });
    }
  };

  const clickNewSale = () => {
    if (printedRef.current === true || !hasPrinter || order.cadastro?.celular) {
      void dispatch(clearCheckout());
    } else {
      showToast({ kind: 'error', message: newSaleRefusedText(words) });
    }
  };

  const allowed = reprintsAllowed(reprint);
  return (
    <Stack align="center" gap="lg" py="md">
      <ThemeIcon color="green" radius="100%" size={80}>
        <IconCheck size={48} aria-hidden />
      </ThemeIcon>
      <Title order={3} ta="center">
        {SALE_DONE_TEXT}
      </Title>
      <Paper withBorder p="md" radius="md" w="100%" maw={560}>
        <Text fw={700} mb="xs">
          Resumo do pedido
        </Text>
        <Text size="sm">Número: {String(order.numero ?? '')}</Text>
        <Text size="sm">Forma de pagamento: {order.formapagamento?.nome ?? ''}</Text>
        <Text size="sm">Valor total: {formatMoney(order.valor_total)}</Text>
      </Paper>
      {/* Wide enough for the longest print text ("Reimprimir ingresso") in capitals. */}
      <SimpleGrid cols={{ base: 1, xs: 2 }} w="100%" maw={560}>
        <Button
          size="md"
          tt="uppercase"
          leftSection={<IconPrinter size={18} />}
          disabled={printing || (!allowed && printed !== false)}
          onClick={clickPrint}
        >
          {printButtonText(printed, allowed, words)}
        </Button>
        <Button
          size="md"
          tt="uppercase"
          color="green"
          leftSection={<IconPlus size={18} />}
          onClick={clickNewSale}
        >
          Nova venda
        </Button>
      </SimpleGrid>
      <PrintProgressText />
      <PaperLowNotice />
      {pinDialog}
    </Stack>
  );
}
