import { setHostBridge, type HostMessage, type JsonValue } from '../../native';

/**
 * A host that keeps its settings file in memory and answers the print commands with
 * `printAnswer`, recording every call. Tests call `uninstall` (or setHostBridge(null)) after.
 */
export function installFakePrinterHost(options: { printAnswer?: string; platform?: string } = {}) {
  const files = new Map<string, Map<string, JsonValue>>();
  const calls: HostMessage[] = [];
  const host = {
    calls,
    printAnswer: options.printAnswer ?? 'OK',
    file(path = '.state.dat') {
      if (!files.has(path)) files.set(path, new Map());
      return files.get(path)!;
    },
    /** The print jobs sent with `command`, parsed back from their JSON text. */
    printJobs(command: 'print' | 'print_test' = 'print_test') {
      return calls
        .filter((call) => call.cmd === command)
        .map((call) => JSON.parse(call.args.payload as string) as Record<string, JsonValue>);
    },
    uninstall: () => setHostBridge(null),
  };
  setHostBridge({
    postMessage: async (message) => {
      calls.push(message);
      const args = message.args as { path: string; key: string; value: JsonValue };
      switch (message.cmd) {
        case 'store_get':
          return host.file(args.path).get(args.key) ?? null;
        case 'store_set':
          host.file(args.path).set(args.key, args.value);
          return null;
        case 'store_delete':
          host.file(args.path).delete(args.key);
          return null;
        case 'store_save':
          return null;
        case 'print':
        case 'print_test':
          return host.printAnswer;
        case 'get_system_info':
          return {
            os: { name: 'unix', platform: options.platform ?? 'linux', arch: 'x86_64' },
            app: { version: '0.0.1' },
          };
        default:
          throw `command ${message.cmd} not found`;
      }
    },
  });
  return host;
}
