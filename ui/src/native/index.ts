export { invoke, HostCommandError } from './invoke';
export { setHostBridge, getHostBridge } from './hostBridge';
export type { HostBridge, HostMessage } from './hostBridge';
export type {
  HostCommands,
  HostCommand,
  HostArgs,
  HostResult,
  SystemInfo,
  JsonValue,
  UpdateCheck,
  MessageDialogArgs,
  PrinterStatusName,
  PrintProgress,
  UsbPrinterFound,
  PrintJobDocument,
  LedgerPrintAnswer,
} from './hostCommands';
