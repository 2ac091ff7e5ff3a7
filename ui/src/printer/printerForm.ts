import { DEFAULT_PAPER_WIDTH, type PaperWidth } from './printerCatalogue';
import type { PrinterRecord, UsbIdentity } from './printerRecords';

/** What the printer dialog edits; `name` is kept but never shown. */
export interface PrinterFormValues {
  id: string;
  model: string;
  connectionType: string;
  connectionAddress: string;
  paperWidth: PaperWidth | `${PaperWidth}`;
  /** "Usar a largura total do papel": on for printers added now, off for those stored before. */
  fullWidth: boolean;
  /** The USB printer chosen from those found; null for other connections. */
  usb: UsbIdentity | null;
  /** "Abrir a gaveta de dinheiro". */
  openDrawer: boolean;
  name: string;
}

export type PrinterFormErrors = Partial<
  Record<'model' | 'connectionType' | 'connectionAddress', string>
>;

export const USB_PRINTER_MISSING_TEXT = 'Selecione a impressora USB.';

export const NEW_PRINTER_FORM: PrinterFormValues = {
  id: '',
  model: '',
  connectionType: '',
  connectionAddress: '',
  paperWidth: DEFAULT_PAPER_WIDTH,
  fullWidth: true,
  usb: null,
  openDrawer: false,
  name: 'Padrão',
};

// Four dotted parts of one to three digits, each 0 to 255; nothing around them, not even blanks.
const IPV4_ADDRESS = /^((25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(25[0-5]|2[0-4]\d|[01]?\d?\d)$/;

export function isIpv4Address(text: string): boolean {
  return IPV4_ADDRESS.test(text);
}

export function validatePrinterForm(values: PrinterFormValues): PrinterFormErrors {
  const errors: PrinterFormErrors = {};
  if (!values.model) errors.model = 'Selecione o modelo da impressora.';
  if (!values.connectionType) errors.connectionType = 'Selecione o tipo de conexão da impressora.';
  if (values.connectionType === 'ethernet') {
    if (!values.connectionAddress) {
      errors.connectionAddress = 'Informe o endereço de IP da impressora.';
    } else if (!isIpv4Address(values.connectionAddress)) {
      errors.connectionAddress = 'Informe um endereço de IP válido.';
    }
  }
  if (values.connectionType === 'usb' && !values.connectionAddress) {
    errors.connectionAddress = USB_PRINTER_MISSING_TEXT;
  }
  return errors;
}

/** Applies one field change with the fields that depend on it. */
export function changePrinterForm(
  values: PrinterFormValues,
  change: Partial<PrinterFormValues>,
  allowedConnectionTypes: (model: string) => readonly string[],
): PrinterFormValues {
  const next = { ...values, ...change };
  if (next.connectionType && !allowedConnectionTypes(next.model).includes(next.connectionType)) {
    next.connectionType = '';
  }
  // An address belongs to its kind of connection (an IP address, a USB printer's device): a new
  // kind starts without one.
  if (next.connectionType !== values.connectionType) {
    next.connectionAddress = '';
    next.usb = null;
  }
  if (next.connectionType !== 'ethernet' && next.connectionType !== 'usb') {
    next.connectionAddress = '';
  }
  return next;
}

export function formValuesOf(printer: PrinterRecord): PrinterFormValues {
  return {
    id: printer.id,
    model: printer.model,
    connectionType: printer.connectionType,
    connectionAddress: printer.connectionAddress,
    paperWidth: printer.paperWidth ?? DEFAULT_PAPER_WIDTH,
    fullWidth: printer.fullWidth === true,
    usb: printer.connectionType === 'usb' ? (printer.usb ?? null) : null,
    openDrawer: printer.openDrawer === true,
    name: printer.name,
  };
}

/**
 * The record the form's values make: `fullWidth` and `openDrawer` are kept only when on, so a
 * printer stored before they existed stays as it was unless the operator turns them on.
 */
export function printerRecordOf(values: PrinterFormValues): PrinterRecord {
  const { fullWidth, usb, openDrawer, ...fields } = values;
  const record: PrinterRecord = fullWidth ? { ...fields, fullWidth } : fields;
  if (usb && values.connectionType === 'usb') record.usb = usb;
  // Like the full width: stored only when on, so other printers' records stay as they were.
  if (openDrawer) record.openDrawer = true;
  return record;
}
