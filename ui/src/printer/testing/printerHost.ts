import { FakeHost, printDocumentOf } from '../../../test/fakeHost';
import {
  setHostBridge,
  type JsonValue,
  type PrinterStatusName,
  type PrintProgress,
  type UsbPrinterFound,
} from '../../native';

/**
 * The fake host with a printer that answers every print command with `printAnswer`, status
 * requests with `printerStatus`, progress requests with `progress`, drawer openings with
 * `drawerAnswer`, and the USB printer list with `usbPrinters`.
 */
export class PrinterHost extends FakeHost {
  printAnswer: string;
  printerStatus: PrinterStatusName = 'ready';
  progress: PrintProgress = { active: false, sent: 0, total: 0 };
  drawerAnswer = 'OK';
  usbPrinters: UsbPrinterFound[] = [];

  constructor(printAnswer = 'OK') {
    const answer = () => this.printAnswer;
    super({
      print: answer,
      print_test: answer,
      printer_status: () => this.printerStatus,
      print_progress: () => this.progress,
      open_drawer: () => this.drawerAnswer,
      list_usb_printers: () => this.usbPrinters,
    });
    this.printAnswer = printAnswer;
  }

  /** The print jobs sent with `command`, parsed back from their JSON text. */
  printJobs(command: 'print' | 'print_test' = 'print_test'): Record<string, JsonValue>[] {
    return this.callsOf(command).map((call) => printDocumentOf(call.args.payload));
  }
}

/** Installs a fresh printer host as the page's host bridge. */
export function installPrinterHost(printAnswer?: string): PrinterHost {
  const host = new PrinterHost(printAnswer);
  setHostBridge(host);
  return host;
}
