import { FakeHost } from '../../../test/fakeHost';
import { setHostBridge, type JsonValue } from '../../native';

/** The fake host with a printer that answers every print command with `printAnswer`. */
export class PrinterHost extends FakeHost {
  printAnswer: string;

  constructor(printAnswer = 'OK') {
    const answer = () => this.printAnswer;
    super({ print: answer, print_test: answer });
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
