import { FakeHost } from '../../../test/fakeHost';
import {
  setHostBridge,
  type JsonValue,
  type PrinterStatusName,
  type PrintProgress,
} from '../../native';

/**
 * The fake host with a printer that answers every print command with `printAnswer`, status
 * requests with `printerStatus`, and progress requests with `progress`.
 */
export class PrinterHost extends FakeHost {
  printAnswer: string;
  printerStatus: PrinterStatusName = 'ready';
  progress: PrintProgress = { active: false, sent: 0, total: 0 };

  constructor(printAnswer = 'OK') {
    const answer = () => this.printAnswer;
    super({
      print: answer,
      print_test: answer,
      printer_status: () => this.printerStatus,
      print_progress: () => this.progress,
    });
    this.printAnswer = printAnswer;
  }

  /** The print jobs sent with `command`, parsed back from their JSON text. */
  printJobs(command: 'print' | 'print_test' = 'print_test'): Record<string, JsonValue>[] {
    return this.callsOf(command).map((call) => JSON.parse(String(call.args.payload)));
  }
}

/** Installs a fresh printer host as the page's host bridge. */
export function installPrinterHost(printAnswer?: string): PrinterHost {
  const host = new PrinterHost(printAnswer);
  setHostBridge(host);
  return host;
}
