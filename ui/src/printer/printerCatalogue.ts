// The printers this terminal can drive, how they connect and the paper they take.

export type ConnectionTypeId = 'usb' | 'ethernet';
export type PaperWidth = 58 | 80;

export interface PrinterModel {
  id: string;
  label: string;
  /** The name the host's print job carries in `printer.model`. */
  hostModel: string;
  connectionTypes: readonly ConnectionTypeId[];
}

export interface ConnectionType {
  id: ConnectionTypeId;
  label: string;
}

const ALL_CONNECTIONS: readonly ConnectionTypeId[] = ['usb', 'ethernet'];

function model(id: string, label: string, hostModel: string): PrinterModel {
  return { id, label, hostModel, connectionTypes: ALL_CONNECTIONS };
}

/** In the order the model list shows them. */
export const PRINTER_MODELS: readonly PrinterModel[] = [
  model('bematech-mp4200', 'Bematech MP-4200', 'MP-4200'),
  model('bematech-mp2800', 'Bematech MP-2800', 'MP-2800'),
  model('elgin-i7', 'Elgin i7', 'i7'),
  model('elgin-i7-plus', 'Elgin i7+', 'i7 Plus'),
  model('elgin-i8', 'Elgin i8', 'i8'),
  model('elgin-i9', 'Elgin i9', 'i9'),
  model('elgin-ix', 'Elgin iX', 'ix'),
  model('elgin-fitpos', 'Elgin FitPOS', 'Fitpos'),
  model('elgin-bk-t681', 'Elgin BK-T681', 'BK-T681'),
  // The host expects the underscore here, unlike the TM-T20X.
  model('epson-tm-t20', 'Epson TM-T20', 'TM_T20'),
  model('epson-tm-t20x', 'Epson TM-T20X', 'TM-T20X'),
  model('control-id-print-id-touch', 'Control iD Print iD Touch', 'Print ID Touch'),
  model('daruma-dr800', 'Daruma DR-800', 'DR800'),
  model('dimep-d-print-dual', 'DIMEP D-Print Dual', 'D-PRINT DUAL'),
  model('tanca-tp650', 'Tanca TP-650', 'TP-650'),
];

export const CONNECTION_TYPES: readonly ConnectionType[] = [
  { id: 'usb', label: 'USB' },
  { id: 'ethernet', label: 'Cabo de rede / Wi-Fi' },
];

export const PAPER_WIDTHS: readonly { value: PaperWidth; label: string }[] = [
  { value: 58, label: '58mm' },
  { value: 80, label: '80mm' },
];

export const DEFAULT_PAPER_WIDTH: PaperWidth = 80;

/** The raw printing port of network printers. */
export const RAW_PRINTING_PORT = 9100;

export function findPrinterModel(id: string | null | undefined): PrinterModel | undefined {
  return PRINTER_MODELS.find((candidate) => candidate.id === id);
}

/** The catalogue model a print job's host model name stands for (a USB printer's match). */
export function findModelByHostModel(
  hostModel: string | null | undefined,
): PrinterModel | undefined {
  return PRINTER_MODELS.find((candidate) => candidate.hostModel === hostModel);
}

export function findConnectionType(id: string | null | undefined): ConnectionType | undefined {
  return CONNECTION_TYPES.find((candidate) => candidate.id === id);
}

/** Whether the typed letters all appear in the model id, in the order typed. */
export function matchesModelSearch(search: string, modelId: string): boolean {
  let position = 0;
  for (const letter of search.toLowerCase().replace(/\s+/g, '')) {
    position = modelId.indexOf(letter, position) + 1;
    if (position === 0) return false;
  }
  return true;
}

/**
 * Windows and Linux terminals reach USB printers (on Linux through the kernel's printer device);
 * everywhere else printing goes over the network.
 */
export function connectionTypesOnPlatform(
  platform: string | null | undefined,
): readonly ConnectionTypeId[] {
  return platform === 'win32' || platform === 'windows' || platform === 'linux'
    ? ['usb', 'ethernet']
    : ['ethernet'];
}
