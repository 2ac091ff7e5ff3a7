import { SettingsStore, type SettingsStoreService } from '../core/storage/SettingsStore';
import { STORAGE_KEY_PRINTER_STATE } from '../core/storage/storageKeys';
import {
  invoke,
  type JsonValue,
  type PrintJobDocument,
  type PrinterStatusName,
  type PrintProgress,
  type UsbPrinterFound,
} from '../native';
import { findPrinterModel, RAW_PRINTING_PORT } from './printerCatalogue';
import {
  paperWidthOf,
  type PersistedPrinterState,
  type PrinterRecord,
  type UsbIdentity,
} from './printerRecords';

/** The printer part of the document the host's `print` and `print_test` commands read. */
export interface PrinterDescriptor {
  model: string;
  connectionType: number;
  connectionAddress: string;
  connectionParams: number;
  paperWidth: number;
  /** Only when the printer uses the paper's full width: other jobs stay as they always were. */
  fullWidth?: true;
  /** A USB printer's identity: the host finds its current device by it. */
  usbIdentity?: UsbIdentity;
  /** Only on a cash sale's job to a printer with a drawer: the drawer opens before the pages. */
  openDrawer?: true;
}

/** The sale a job prints: the host records in its ledger row how far the print got. */
export interface PrintLedgerReference {
  account: string;
  key: string;
  reprint: boolean;
}

/** What a job may carry beside the printer and the job itself. */
export interface PrintJobExtras {
  ledger?: PrintLedgerReference;
  /** 1-based; the pages before it are neither drawn nor sent. */
  firstPage?: number;
}

export interface PrintJob<J> extends PrintJobExtras {
  printer: PrinterDescriptor;
  job: J;
}

export interface TicketOrVoucherJob {
  action:
    | 'printTicket'
    | 'printVoucher'
    | 'printStatement'
    | 'printRefund'
    | 'printClosing'
    | 'printCashSlip';
  payload: JsonValue;
}

/** What the host recorded of a sale's print: the row after it, and a write that failed. */
export interface LedgerPrintRecord {
  entry: JsonValue;
  ledgerError: string | null;
}

/** How a print went when it went: a warning for the operator (paper near end), or none. */
export interface PrintOutcome {
  warning: string | null;
  /** Only for a job with a ledger reference. */
  ledger: LedgerPrintRecord | null;
}

/** A print that did not come out, with what the host recorded of it in the ledger. */
export class PrintFailure extends Error {
  constructor(
    message: string,
    readonly ledger: LedgerPrintRecord | null,
  ) {
    super(message);
    this.name = 'PrintFailure';
  }
}

export interface TestPageJob {
  text: string;
}

export const INVALID_MODEL_TEXT = 'Modelo de impressora inválido ou não suportado!';
export const INVALID_CONNECTION_TEXT = 'Tipo de conexão com a impressora inválido!';
export const PRINT_FAILURE_PREFIX = 'Erro ao imprimir: ';
export const DRAWER_FAILURE_PREFIX = 'Erro ao abrir a gaveta: ';
/** A USB printer's address when the record has no device: the one attached, whichever it is. */
export const ANY_USB_PRINTER = 'USB';

const PRINTED = 'OK';
// The host puts a warning after "OK" and a line break.
const WARNING_SEPARATOR = '\n';

/** Keeps the configured printers and sends print jobs to the host. */
export class PrinterServiceImpl {
  constructor(private readonly store: SettingsStoreService = SettingsStore) {}

  /** Reads the stored printer state; null when nothing is stored or the read failed. */
  async initialize(): Promise<PersistedPrinterState | null> {
    const stored = await this.store.get(STORAGE_KEY_PRINTER_STATE);
    return stored !== null && typeof stored === 'object' && !Array.isArray(stored)
      ? (stored as unknown as PersistedPrinterState)
      : null;
  }

  /**
   * Writes the state to the settings file and answers once the host did: false when it could
   * not (a full disk).
   */
  async save(state: PersistedPrinterState): Promise<boolean> {
    return this.store.save(STORAGE_KEY_PRINTER_STATE, state as unknown as JsonValue);
  }

  /**
   * Builds the host's print job; throws with the operator's text for a record it cannot print
   * to. `openDrawer` asks for the drawer pulse, sent only when the printer has a drawer.
   */
  makePrintJob<J>(
    printer: PrinterRecord,
    job: J,
    { openDrawer = false, ...extras }: PrintJobExtras & { openDrawer?: boolean } = {},
  ): PrintJob<J> {
    const model = findPrinterModel(printer.model);
    if (!model) throw new Error(INVALID_MODEL_TEXT);
    const descriptor: PrinterDescriptor = {
      model: model.hostModel,
      connectionType: -1,
      connectionAddress: '',
      connectionParams: 0,
      paperWidth: paperWidthOf(printer),
    };
    if (printer.fullWidth === true) descriptor.fullWidth = true;
    switch (printer.connectionType) {
      case 'usb':
        descriptor.connectionType = 1;
        descriptor.connectionAddress = printer.connectionAddress || ANY_USB_PRINTER;
        if (printer.usb) descriptor.usbIdentity = printer.usb;
        break;
      case 'ethernet':
        descriptor.connectionType = 3;
        descriptor.connectionAddress = printer.connectionAddress;
        descriptor.connectionParams = RAW_PRINTING_PORT;
        break;
      default:
        throw new Error(INVALID_CONNECTION_TEXT);
    }
    if (openDrawer && printer.openDrawer === true) descriptor.openDrawer = true;
    return { printer: descriptor, job, ...extras };
  }

  /** Prints tickets or vouchers; resolves once the host answered that the pages were sent. */
  async print({
    job,
    printer,
    openDrawer = false,
    extras,
  }: {
    job: TicketOrVoucherJob;
    printer: PrinterRecord;
    /** A cash sale: the printer's drawer (if it has one) opens before the pages. */
    openDrawer?: boolean;
    extras?: PrintJobExtras;
  }): Promise<PrintOutcome> {
    return this.send('print', this.makePrintJob(printer, job, { ...extras, openDrawer }));
  }

  /**
   * Opens the cash drawer on the printer's drawer port; `reason` goes to the support log.
   * Throws with "Erro ao abrir a gaveta: " and the host's answer when it did not open.
   */
  async openDrawer(printer: PrinterRecord, reason: string): Promise<void> {
    const { printer: descriptor } = this.makePrintJob(printer, null);
    let answer: string;
    try {
      answer = await invoke('open_drawer', {
        payload: JSON.stringify({ printer: descriptor }),
        reason,
      });
    } catch (failure) {
      answer = failure instanceof Error ? failure.message : String(failure);
    }
    if (answer !== PRINTED) throw new Error(`${DRAWER_FAILURE_PREFIX}${answer}`);
  }

  /** The USB printers attached to the computer; none when the host cannot tell. */
  async listUsbPrinters(): Promise<UsbPrinterFound[]> {
    try {
      return await invoke('list_usb_printers');
    } catch {
      return [];
    }
  }

  /** Prints the test page with `text` under its image. */
  async printTest({ printer, text }: { printer: PrinterRecord; text: string }) {
    return this.send('print_test', this.makePrintJob<TestPageJob>(printer, { text }));
  }

  /** Asks a network or USB printer how it is; a failed call counts as no answer. */
  async checkStatus(printer: PrinterRecord): Promise<PrinterStatusName> {
    try {
      if (printer.connectionType === 'usb') {
        // The host finds a USB printer's device as it does for a job.
        const { printer: descriptor } = this.makePrintJob(printer, null);
        return await invoke('printer_status', {
          address: descriptor.connectionAddress,
          payload: JSON.stringify({ printer: descriptor }),
        });
      }
      if (printer.connectionType !== 'ethernet') return 'no_status';
      return await invoke('printer_status', { address: printer.connectionAddress });
    } catch {
      return 'unreachable';
    }
  }

  /** The progress of the job printing now; inactive when the host cannot tell. */
  async progress(): Promise<PrintProgress> {
    try {
      return await invoke('print_progress');
    } catch {
      return { active: false, sent: 0, total: 0 };
    }
  }

  private async send(
    command: 'print' | 'print_test',
    printJob: PrintJob<unknown>,
  ): Promise<PrintOutcome> {
    let answer: string;
    let ledger: LedgerPrintRecord | null = null;
    try {
      // `print` takes the job whole, so the host parses it once; the test page as JSON text.
      const reply =
        command === 'print'
          ? await invoke('print', { payload: printJob as unknown as PrintJobDocument })
          : await invoke('print_test', { payload: JSON.stringify(printJob) });
      // A job that names a sale of the ledger gets the row the host recorded with the text.
      if (reply !== null && typeof reply === 'object') {
        answer = String(reply.answer);
        ledger = { entry: reply.entry ?? null, ledgerError: reply.ledgerError ?? null };
      } else answer = String(reply);
    } catch (failure) {
      // A rejected command is a print failure like any other answer but "OK".
      answer = failure instanceof Error ? failure.message : String(failure);
    }
    if (answer === PRINTED) return { warning: null, ledger };
    if (answer.startsWith(PRINTED + WARNING_SEPARATOR)) {
      return { warning: answer.slice(PRINTED.length + WARNING_SEPARATOR.length), ledger };
    }
    throw new PrintFailure(`${PRINT_FAILURE_PREFIX}${answer}`, ledger);
  }
}

export const PrinterService = new PrinterServiceImpl();
