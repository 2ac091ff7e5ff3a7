// The developer log. Callers pass operation names and failures only: never tokens,
// passwords or stored values.

export function logError(prefix: string, failure?: unknown): void {
  console.error(prefix, failure);
}

export function logWarning(message: string, failure?: unknown): void {
  if (failure === undefined) console.warn(message);
  else console.warn(message, failure);
}
