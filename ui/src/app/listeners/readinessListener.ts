import type { AppStartListening } from '../listenerMiddleware';

export function registerReadinessListener(_startListening: AppStartListening): void {}
