import type { AppStartListening } from '../listenerMiddleware';

export function registerSaleModuleListener(_startListening: AppStartListening): void {}
