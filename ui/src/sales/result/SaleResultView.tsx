import { Button, SimpleGrid, Stack, ThemeIcon, Title } from '@mantine/core';
import { IconCheck, IconPlus, IconPrinter } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';
import { selectAppMode, selectHasPrinter } from '../../app/appSlice';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { PaperLowNotice } from '../../printer/PaperLowNotice';
import { PrintProgressText } from '../../printer/PrintProgressText';
import { printJob } from '../../printer/printerSlice';
import {
  printExtrasOf,
  selectJournal,
  selectJournalEntry,
  selectPrintingNow,
} from '../journal/journalSlice';
import { REPRINT_ALL_TEXT } from '../journal/printResume';
import { usePrintResume } from '../journal/usePrintResume';
import { registerReprintOrder } from '../order/orderSlice';
import type { OrderRecord } from '../order/orderTypes';
import { selectCardCharge } from '../checkout/cardChoiceSlice';
import { useCheckoutCash, useHoldCheckoutOpen } from '../checkout/checkoutContext';
import { clearCheckout } from '../payment/paymentSlice';
import { showToast } from '../../widgets/toast';
import { usePinDialog } from '../../cashier/pin/usePinDialog';
import { makeOrderPrintJob } from '../../printer/jobs/orderPrintJobs';
import {
  itemWordsOf,
  newSaleRefusedText,
  printButtonText,
  reprintsAllowed,
} from './saleResultTexts';
import { OrderSummaryBox } from './OrderSummaryBox';
import { PrintFailureNotice } from './PrintFailureNotice';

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

/**
 * The last view of a checkout: the sale's summary, its print and reprints, and "Nova venda"
 * (focused, so Enter starts the next sale). A failed print stays in the view with its cause and
 * "Tentar imprimir", and the checkout cannot be dismissed until the paper is out.
 */
export function SaleResultView({ order }: { order: OrderRecord }) {
  const dispatch = useAppDispatch();
  const moduleId = useAppSelector(selectAppMode)?.id;
  const hasPrinter = useAppSelector(selectHasPrinter);
  const reprint = useAppSelector((state) => state.auth.user?.permissions?.reprint);
  const { openPinDialog, pinDialog } = usePinDialog();
  const words = itemWordsOf(moduleId);
  const cash = useCheckoutCash();
  const cardCharge = useAppSelector(selectCardCharge);
  // The host notes in the sale's journal entry how far each print got: a cut print goes on
  // from the first page the printer did not take, never from the first page.
  const { account } = useAppSelector(selectJournal);
  const entry = useAppSelector(selectJournalEntry(order.id));
  const printingNow = useAppSelector(selectPrintingNow(order.id));
  const { resume, resumeText, firstPage, details } = usePrintResume(entry, printingNow);
  const firstPageRef = useRef(firstPage);
  firstPageRef.current = firstPage;

  const [printed, setPrintedState] = useState<Printed>(undefined);
  const [printing, setPrinting] = useState(false);
  // The cause of the last failed print, shown in the view until a print succeeds.
  const [failure, setFailure] = useState<string | null>(null);
  const failed = (cause: unknown) => {
    const text = failureText(cause);
    setFailure(text);
    showPrintFailure(text);
  };
  // The handlers read the latest value, also from a PIN dialog opened before a change.
  const printedRef = useRef<Printed>(undefined);
  const setPrinted = (value: Printed) => {
    printedRef.current = value;
    setPrintedState(value);
  };

  const extrasOf = (reprintMark: boolean) =>
    printExtrasOf(account, order.id, reprintMark, reprintMark ? undefined : firstPageRef.current);
  // A cash sale's first print opens the drawer (on a printer with one); reprints and the rest of
  // a cut print never do.
  const opensDrawer = (reprintMark: boolean) =>
    cash !== null && !reprintMark && (firstPageRef.current ?? 1) <= 1;

  const print = async (reprintMark: boolean) => {
    const job = await makeOrderPrintJob(order, moduleId, reprintMark);
    await dispatch(
      printJob({ job, openDrawer: opensDrawer(reprintMark), extras: extrasOf(reprintMark) }),
    ).unwrap();
  };

  // Once per view: the order's items print on their own as soon as the view shows (from where
  // an earlier print of it stopped). Pages that may be out already wait for the operator.
  const autoPrinted = useRef(false);
  useEffect(() => {
    if (autoPrinted.current || order.id === undefined || order.id === null) return;
    autoPrinted.current = true;
    if (resume.kind === 'printed') {
      setPrinted(true);
      return;
    }
    if (resume.kind === 'choose') {
      setPrinted(false);
      return;
    }
    setPrinted(false);
    setPrinting(true);
    print(false).then(
      () => {
        setPrinted(true);
        setPrinting(false);
      },
      (cause: unknown) => {
        setPrinted(false);
        setPrinting(false);
        failed(cause);
      },
    );
    // Only the first showing prints; later renders never print again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [order.id]);

  // Set from the click on, before the button shows it: a double click prints once.
  const clicked = useRef(false);
  const printNow = async (everyPage = false) => {
    if (clicked.current) return;
    clicked.current = true;
    const before = printedRef.current;
    const isReprint = before === true || everyPage;
    try {
      let job;
      try {
        job = await makeOrderPrintJob(order, moduleId, isReprint);
      } catch (cause) {
        failed(cause);
        return;
      }
      setPrinting(true);
      setPrinted(true);
      try {
        await dispatch(
          printJob({ job, openDrawer: opensDrawer(isReprint), extras: extrasOf(isReprint) }),
        ).unwrap();
      } catch (cause) {
        failed(cause);
        setPrinted(before);
        setPrinting(false);
        return;
      }
      // The reprint stands even when its registration fails; the order store logs that.
      if (isReprint) void dispatch(registerReprintOrder({ id: order.id }));
      setFailure(null);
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
  // Every page of a cut print again: a reprint ("2ª via"), under the reprint permission.
  const clickReprintAll = () => {
    if (reprint === 'yes') void printNow(true);
    else if (reprint === 'yesWithPIN')
      openPinDialog({ title: REPRINT_PIN_TITLE, onSuccess: () => void printNow(true) });
  };

  const mayStartNewSale = (value: Printed) =>
    value === true || !hasPrinter || Boolean(order.cadastro?.celular);
  // A paid sale never leaves without its paper: no Escape, close control or outside click.
  useHoldCheckoutOpen(!mayStartNewSale(printed));

  // Enter starts the next sale; after a failed print it tries the print again.
  const newSaleButton = useRef<HTMLButtonElement>(null);
  const retryButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    (failure ? retryButton : newSaleButton).current?.focus();
  }, [failure]);

  const clickNewSale = () => {
    if (mayStartNewSale(printedRef.current)) {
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
      <OrderSummaryBox order={order} cash={cash} cardFee={cardCharge?.fee} />
      {(failure || (printed === false && details)) && (
        <PrintFailureNotice
          cause={failure ?? ''}
          busy={printing}
          onRetry={clickPrint}
          retryRef={retryButton}
          retryText={resumeText ?? undefined}
          otherAction={
            resumeText &&
            allowed && (
              <Button variant="light" disabled={printing} onClick={clickReprintAll}>
                {REPRINT_ALL_TEXT}
              </Button>
            )
          }
        >
          {details}
        </PrintFailureNotice>
      )}
      {/* Wide enough for the longest print text ("Reimprimir ingresso") in capitals. */}
      <SimpleGrid cols={{ base: 1, xs: 2 }} w="100%" maw={560}>
        <Button
          size="md"
          tt="uppercase"
          leftSection={<IconPrinter size={18} />}
          disabled={printing || (!allowed && printed !== false)}
          onClick={clickPrint}
          // "Imprimir as 15 páginas que faltam" in capitals needs two lines.
          h="auto"
          mih={42}
          styles={{ label: { whiteSpace: 'normal', textAlign: 'center' } }}
        >
          {(printed === false && resumeText) || printButtonText(printed, allowed, words)}
        </Button>
        <Button
          size="md"
          tt="uppercase"
          color="green"
          leftSection={<IconPlus size={18} />}
          onClick={clickNewSale}
          ref={newSaleButton}
          // Focused by the view itself: its ring shows even after a sale made by mouse.
          data-first-focus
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
