import type { AppStartListening } from '../listenerMiddleware';

export function registerSingleEventListener(_startListening: AppStartListening): void {}
