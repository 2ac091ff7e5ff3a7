// The host's commands, their argument objects and their JSON answers.

export type JsonValue =
  string | number | boolean | null | JsonValue[] | { [member: string]: JsonValue };

export interface SystemInfo {
  os: { name: string; platform: string; arch: string };
  app: { version: string };
}

type NoArgs = Record<string, never>;

export interface HostCommands {
  print: { args: { payload: string }; result: string };
  print_test: { args: { payload: string }; result: string };
  calc_sha256: { args: { payload: string }; result: string };
  get_system_info: { args: NoArgs; result: SystemInfo };
  close_splashscreen: { args: NoArgs; result: null };
  store_set: { args: { path: string; key: string; value: JsonValue }; result: null };
  store_get: { args: { path: string; key: string }; result: JsonValue };
  store_delete: { args: { path: string; key: string }; result: null };
  store_save: { args: { path: string }; result: null };
  secret_set: { args: { key: string; value: string }; result: null };
  // null means no secret under the key; a rejection means the keychain cannot be reached.
  secret_get: { args: { key: string }; result: string | null };
  secret_delete: { args: { key: string }; result: null };
}

export type HostCommand = keyof HostCommands;
export type HostArgs<C extends HostCommand> = HostCommands[C]['args'];
export type HostResult<C extends HostCommand> = HostCommands[C]['result'];
