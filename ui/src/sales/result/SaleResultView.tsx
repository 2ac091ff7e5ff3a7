import { Button, SimpleGrid, Stack, ThemeIcon, Title } from '@mantine/core';
import { IconAlertTriangle, IconCheck, IconCopy, IconPlus, IconPrinter } from '@tabler/icons-react';
import { useEffect, useMemo, useRef } from 'react';
import { selectAppMode, selectHasPrinter } from '../../app/appSlice';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { PaperLowNotice } from '../../printer/PaperLowNotice';
import { PrintProgressText } from '../../printer/PrintProgressText';
import { printSale } from '../../printer/jobs/printSale';
import { selectSalePrint } from '../../printer/jobs/salePrintStatus';
import { selectSaleKeyOfOrder } from '../journal/journalSlice';
import { REPRINT_ALL_TEXT } from '../journal/printResume';
import { usePrintResume } from '../journal/usePrintResume';
import type { OrderRecord } from '../order/orderTypes';
import { selectCardCharge } from '../checkout/cardChoiceSlice';
import { useCheckoutCash, useHoldCheckoutOpen } from '../checkout/checkoutContext';
import { clearCheckout } from '../payment/paymentSlice';
import { showToast } from '../../widgets/toast';
import { WRAPPING_LABEL } from '../../widgets/wrappingLabel';
import { usePinDialog } from '../../cashier/pin/usePinDialog';
import {
  itemWordsOf,
  newSaleRefusedText,
  printButtonText,
  printMissingText,
  reprintsAllowed,
} from './saleResultTexts';
import { ConfigurePrinterButton } from './ConfigurePrinterButton';
import { OrderSummaryBox } from './OrderSummaryBox';
import { PrintFailureNotice } from './PrintFailureNotice';

export const SALE_DONE_TEXT = 'Venda finalizada com sucesso!';
export const PRINT_FAILED_TEXT = 'Ocorreu um erro inesperado na impressão.';
export const REPRINT_PIN_TITLE = 'Autorização reimpressão';
/** Print failures stay longer than other toasts. */
export const PRINT_FAILURE_TOAST_MS = 10_000;

const failureText = (failure: unknown) =>
  (typeof failure === 'string' && failure) || PRINT_FAILED_TEXT;

// A print refused because one of the sale already runs is no failure.
const showPrintFailure = (failure: unknown) =>
  typeof failure === 'string' &&
  showToast({ kind: 'error', message: failureText(failure), autoClose: PRINT_FAILURE_TOAST_MS });

/**
 * The last view of a checkout: the sale's summary, its print and reprints, and "Nova venda"
 * (focused, so Enter starts the next sale). The sale prints on its own once as the view shows
 * (from where an earlier print of it stopped; pages that may be out already wait for the
 * operator). A failed print stays in the view with its cause, "Tentar imprimir" and
 * "Configurar impressora", and the checkout cannot be dismissed until the paper is out.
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
  const hasId = order.id !== undefined && order.id !== null;
  const key = useAppSelector(selectSaleKeyOfOrder(order.id));
  const selectPrint = useMemo(() => selectSalePrint(key), [key]);
  const { entry, printing, printed, tried, failure, resume } = useAppSelector(selectPrint);
  const { resumeText, firstPage, details, chooser } = usePrintResume(entry, printing);

  const print = (reprintMark: boolean) => {
    if (!key || !hasId) return;
    dispatch(
      printSale({
        key,
        order,
        module: moduleId,
        reprint: reprintMark,
        firstPage: reprintMark ? undefined : firstPage,
        cashSale: cash !== null,
      }),
    )
      .unwrap()
      .catch(showPrintFailure);
  };

  // The sale prints on its own the first time the view shows it; coming back to it (from the
  // printer settings) finds it tried and waits for the operator.
  useEffect(() => {
    if (!tried && !printing && (resume.kind === 'fresh' || resume.kind === 'rest')) print(false);
    // Only the sale's first showing prints.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);

  const clickPrint = () => {
    if (printed !== true || reprint === 'yes') print(printed === true);
    else if (reprint === 'yesWithPIN')
      openPinDialog({ title: REPRINT_PIN_TITLE, onSuccess: () => print(true) });
  };
  // Every page of a cut print again: a reprint ("2ª via"), under the reprint permission.
  const clickReprintAll = () => {
    if (reprint === 'yes') print(true);
    else if (reprint === 'yesWithPIN')
      openPinDialog({ title: REPRINT_PIN_TITLE, onSuccess: () => print(true) });
  };
  const mayStartNewSale = printed === true || !hasPrinter || Boolean(order.cadastro?.celular);
  // A paid sale never leaves without its paper: no Escape, close control or outside click.
  useHoldCheckoutOpen(!mayStartNewSale);

  // Enter starts the next sale; after a failed print it tries the print again.
  const newSaleButton = useRef<HTMLButtonElement>(null);
  const retryButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    (failure ? retryButton : newSaleButton).current?.focus();
  }, [failure]);

  const clickNewSale = () => {
    if (mayStartNewSale) void dispatch(clearCheckout());
    else showToast({ kind: 'error', message: newSaleRefusedText(words) });
  };

  const allowed = reprintsAllowed(reprint);
  // Never the success text above a print that did not come out (on a terminal that prints).
  const missing = printed === false && hasPrinter;
  const failureShown = Boolean(failure || (missing && details));
  // One button per choice: a print that has not come out is tried again from its failure's
  // notice alone; a failed reprint keeps the view's own reprint button and no retry.
  const retryInNotice = failureShown && printed !== true;
  return (
    // With a failure's notice (its own icon) the view stays within 768 pixels' height: no mark
    // above the title, less air.
    <Stack align="center" gap={failureShown ? 'sm' : 'lg'} py={failureShown ? 'xs' : 'md'}>
      {!failureShown && (
        <ThemeIcon color={missing ? 'orange' : 'green'} radius="100%" size={80}>
          {missing ? (
            <IconAlertTriangle size={48} aria-hidden />
          ) : (
            <IconCheck size={48} aria-hidden />
          )}
        </ThemeIcon>
      )}
      <Title order={3} ta="center">
        {missing ? printMissingText(words) : SALE_DONE_TEXT}
      </Title>
      <OrderSummaryBox order={order} cash={cash} cardFee={cardCharge?.fee} />
      {failureShown && (
        <PrintFailureNotice
          cause={failure ?? ''}
          busy={printing}
          onRetry={retryInNotice ? clickPrint : undefined}
          settingsAction={<ConfigurePrinterButton disabled={printing} />}
          retryRef={retryButton}
          retryText={resumeText ?? undefined}
          chooser={chooser}
          otherAction={
            resumeText &&
            allowed && (
              <Button
                variant="light"
                leftSection={<IconCopy size={18} />}
                disabled={printing}
                onClick={clickReprintAll}
              >
                {REPRINT_ALL_TEXT}
              </Button>
            )
          }
        >
          {details}
        </PrintFailureNotice>
      )}
      {/* Wide enough for the longest print text ("Reimprimir ingresso") in capitals. */}
      <SimpleGrid cols={{ base: 1, xs: retryInNotice ? 1 : 2 }} w="100%" maw={560}>
        {!retryInNotice && (
          <Button
            size="md"
            tt="uppercase"
            leftSection={<IconPrinter size={18} />}
            disabled={printing || (!allowed && printed !== false)}
            onClick={clickPrint}
            {...WRAPPING_LABEL}
          >
            {(missing && resumeText) || printButtonText(printed, allowed, words)}
          </Button>
        )}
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
