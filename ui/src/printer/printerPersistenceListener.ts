import type { AppStartListening } from '../app/listenerMiddleware';

export function registerPrinterPersistenceListener(_startListening: AppStartListening): void {}
