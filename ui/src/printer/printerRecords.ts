import type { PaperWidth } from './printerCatalogue';

/** Who a USB printer is, as it names itself: found again on whichever port it is plugged into. */
export interface UsbIdentity {
  maker: string;
  model: string;
  serial: string;
}

/**
 * One configured printer. `paperWidth` is a number on new records and the text chosen on the
 * settings screen otherwise; readers accept both. `connectionType` and `model` are read back from
 * the settings file, so they may hold values outside the catalogue.
 */
export interface PrinterRecord {
  id: string;
  name: string;
  /** A catalogue id. */
  model: string;
  /** "usb" or "ethernet". */
  connectionType: string;
  /**
   * IPv4 address in dotted decimal for "ethernet"; the device file the printer was found on for
   * "usb" (e.g. "/dev/usb/lp0"); empty otherwise.
   */
  connectionAddress: string;
  /** A USB printer's identity, so that it prints again after moving to another port. */
  usb?: UsbIdentity;
  /** "Abrir a gaveta de dinheiro": a cash drawer on the printer's drawer port; kept only when on. */
  openDrawer?: boolean;
  paperWidth?: PaperWidth | `${PaperWidth}` | null;
  /** Pages scaled to the paper's printable width; absent on printers stored before it existed. */
  fullWidth?: boolean;
}

export type NewPrinterRecord = Omit<PrinterRecord, 'id'>;

export interface SectorPrinterAssignment {
  sector: number | string;
  printer: string;
}

export interface PrinterSettings {
  sectors: SectorPrinterAssignment[];
}

/** What is kept in the settings file under the printer state key. */
export interface PersistedPrinterState {
  printers: PrinterRecord[];
  settings: PrinterSettings | null;
}

/** Two records are the same printer when they reach the same model at the same address. */
export function isSamePrinter(a: NewPrinterRecord, b: NewPrinterRecord): boolean {
  return (
    a.model === b.model &&
    a.connectionType === b.connectionType &&
    a.connectionAddress === b.connectionAddress
  );
}

/** The record's paper width as a number; records without one print on 80 mm paper. */
export function paperWidthOf(record: Pick<PrinterRecord, 'paperWidth'>): PaperWidth {
  return Number(record.paperWidth) === 58 ? 58 : 80;
}
