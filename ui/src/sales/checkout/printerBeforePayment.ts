import type { PrinterStatusName } from '../../native';
import type { PrinterRecord } from '../../printer/printerRecords';
import { PrinterService } from '../../printer/PrinterService';

/** How long "Pagamento" waits for the printer's answer before it counts as no answer. */
export const PRINTER_CHECK_LIMIT_MS = 1500;

const RESOLVE_FIRST = 'Resolva antes de receber o pagamento.';

// A printer in one of these states would fail the print after the money is taken.
const BLOCKING: Partial<Record<PrinterStatusName, string>> = {
  paper_out: `A impressora está sem papel. ${RESOLVE_FIRST}`,
  cover_open: `A impressora está com a tampa aberta. ${RESOLVE_FIRST}`,
  error: `A impressora está com erro. ${RESOLVE_FIRST}`,
  unreachable: `A impressora está desligada ou sem conexão. ${RESOLVE_FIRST}`,
};

/** What the checkout says before the payment when the printer is in `status`; null when it may print. */
export function printerWarningText(status: PrinterStatusName): string | null {
  return BLOCKING[status] ?? null;
}

/**
 * The printer's state asked afresh, as the print will find it. The host bounds each request
 * itself (connection and answer); an answer later than `PRINTER_CHECK_LIMIT_MS` means its print
 * worker is busy with another job on this printer, so the sale is not held up ("no_status").
 */
export async function printerStatusBeforePayment(
  printer: PrinterRecord,
  limitMs = PRINTER_CHECK_LIMIT_MS,
): Promise<PrinterStatusName> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<PrinterStatusName>((resolve) => {
    timer = setTimeout(() => resolve('no_status'), limitMs);
  });
  try {
    return await Promise.race([PrinterService.checkStatus(printer), late]);
  } finally {
    clearTimeout(timer);
  }
}
