import { DEFAULT_PAPER_WIDTH, type PaperWidth } from './printerCatalogue';
import type { PrinterRecord } from './printerRecords';

/** What the printer dialog edits; `name` is kept but never shown. */
export interface PrinterFormValues {
  id: string;
  model: string;
  connectionType: string;
  connectionAddress: string;
  paperWidth: PaperWidth | `${PaperWidth}`;
  /** "Usar a largura total do papel": on for printers added now, off for those stored before. */
  fullWidth: boolean;
  name: string;
}

export type PrinterFormErrors = Partial<
  Record<'model' | 'connectionType' | 'connectionAddress', string>
>;

export const NEW_PRINTER_FORM: PrinterFormValues = {
  id: '',
  model: '',
  connectionType: '',
  connectionAddress: '',
  paperWidth: DEFAULT_PAPER_WIDTH,
  fullWidth: true,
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
  // Only network printers have an address.
  if (next.connectionType !== 'ethernet') next.connectionAddress = '';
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
    name: printer.name,
  };
}

/**
 * The record the form's values make: `fullWidth` is kept only when on, so a printer stored
 * before the setting existed stays as it was unless the operator turns it on.
 */
export function printerRecordOf(values: PrinterFormValues): PrinterRecord {
  const { fullWidth, ...record } = values;
  return fullWidth ? { ...record, fullWidth } : record;
}
