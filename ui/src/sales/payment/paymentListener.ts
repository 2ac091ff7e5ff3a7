import type { AppStartListening } from '../../app/listenerMiddleware';

export function registerPaymentListener(_startListening: AppStartListening): void {}
