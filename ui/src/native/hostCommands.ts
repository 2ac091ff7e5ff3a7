// The host's commands, their argument objects and their JSON answers.

export type JsonValue =
  string | number | boolean | null | JsonValue[] | { [member: string]: JsonValue };

export interface SystemInfo {
  os: { name: string; platform: string; arch: string };
  app: { version: string };
}

type NoArgs = Record<string, never>;

export type JsonRecord = { [member: string]: JsonValue };

/** What the updater's check found: a newer version to install, or none (texts empty). */
export interface UpdateCheck {
  available: boolean;
  version: string;
  notes: string;
  date: string;
}

export interface MessageDialogArgs {
  title: string;
  message: string;
  kind: 'info' | 'warning' | 'error';
  button: string;
}

/** What a printer says of itself when asked ("printer_status"). */
export type PrinterStatusName =
  'ready' | 'paper_low' | 'paper_out' | 'cover_open' | 'error' | 'no_status' | 'unreachable';

/** Pages the printer has taken of the job printing now (jobs of more than 5 pages). */
export interface PrintProgress {
  active: boolean;
  sent: number;
  total: number;
}

/** A USB printer attached to the computer ("list_usb_printers"), as it names itself. */
export interface UsbPrinterFound {
  /** The device file, e.g. "/dev/usb/lp0". */
  device: string;
  maker: string;
  model: string;
  serial: string;
  /** The catalogue's host model name its model matched ("i9", "MP-4200"), or null. */
  catalogueModel: string | null;
}

/** A print job as `print` takes it whole: printer, job, and a sale's ledger reference. */
export type PrintJobDocument = { [member: string]: JsonValue };

/** What `print` answers for a job with a ledger reference. */
export interface LedgerPrintAnswer {
  answer: string;
  entry: JsonValue;
  ledgerError: string | null;
}

export interface HostCommands {
  // "OK", "OK" + line break + a warning for the operator, or the error text; a job that names
  // a sale of the ledger gets that text with the stored entry and any ledger write failure.
  print: { args: { payload: string | PrintJobDocument }; result: string | LedgerPrintAnswer };
  // `payload` (a USB printer's): the JSON text of {printer}, which the host reads instead.
  printer_status: { args: { address: string; payload?: string }; result: PrinterStatusName };
  print_progress: { args: NoArgs; result: PrintProgress };
  print_test: { args: { payload: string }; result: string };
  list_usb_printers: { args: NoArgs; result: UsbPrinterFound[] };
  // The pulse that opens the cash drawer: "OK" or the printer's error text. `reason` goes to
  // the support log.
  open_drawer: { args: { payload: string; reason: string }; result: string };
  calc_sha256: { args: { payload: string }; result: string };
  get_system_info: { args: NoArgs; result: SystemInfo };
  close_splashscreen: { args: NoArgs; result: null };
  store_set: { args: { path: string; key: string; value: JsonValue }; result: null };
  store_get: { args: { path: string; key: string }; result: JsonValue };
  store_delete: { args: { path: string; key: string }; result: null };
  store_save: { args: { path: string }; result: null };
  // The sales ledger of one account (login): rows of plain values, known by their idempotency
  // key (docs/ledger.md).
  ledger_record: {
    args: { account: string; entry: Record<string, JsonValue> };
    result: JsonValue;
  };
  // One sale by its key; null when the ledger has none.
  ledger_entry: { args: { account: string; key: string }; result: JsonValue };
  // The sales of [from, to) (ms) newest first, and their totals per payment method.
  ledger_day: { args: { account: string; from: number; to: number }; result: JsonValue };
  // The sales that need the operator: unprinted, unconfirmed, pending.
  ledger_open: { args: { account: string }; result: JsonValue[] };
  ledger_find: { args: { account: string; code: string }; result: JsonValue };
  ledger_status: { args: { account: string }; result: JsonValue };
  // The offline reserve of one account in the ledger: written with every unit in one
  // transaction; the newest one with units still reserved (or null); unsold codes given back.
  ledger_reserve_record: { args: { account: string; reserve: JsonRecord }; result: JsonRecord };
  ledger_reserve_current: { args: { account: string }; result: JsonRecord | null };
  ledger_reserve_returned: {
    args: { account: string; reserveId: number; codes: string[] };
    result: JsonRecord | null;
  };
  // An offline sale: its codes taken from the reserve and its entry written in one transaction;
  // rejects, writing nothing, when a code was taken already.
  ledger_offline_sale: {
    args: { account: string; reserveId: number; codes: string[]; entry: JsonRecord };
    result: JsonRecord;
  };
  secret_set: { args: { key: string; value: string }; result: null };
  // null means no secret under the key; a rejection means the keychain cannot be reached.
  secret_get: { args: { key: string }; result: string | null };
  secret_delete: { args: { key: string }; result: null };
  check_update: { args: NoArgs; result: UpdateCheck };
  // Installs the version the last check offered; rejects with the text the update dialog shows.
  install_update: { args: NoArgs; result: null };
  // Answers, then closes the windows and starts the (new) executable again.
  relaunch: { args: NoArgs; result: null };
  // Settles when the operator dismisses the native dialog.
  message_dialog: { args: MessageDialogArgs; result: null };
  // One line in the host's support log.
  write_log: { args: { level: 'error' | 'warning' | 'info'; message: string }; result: null };
  // Asks for a folder in the native dialog and writes the support archive there: its path, or
  // null when the operator cancelled.
  export_diagnostics: { args: NoArgs; result: string | null };
}

export type HostCommand = keyof HostCommands;
export type HostArgs<C extends HostCommand> = HostCommands[C]['args'];
export type HostResult<C extends HostCommand> = HostCommands[C]['result'];
