import { createListenerMiddleware } from '@reduxjs/toolkit';
import { registerJournalListener } from '../sales/journal/journalListener';
import { registerOfflineListener } from '../sales/offline/offlineListener';
import { registerPaymentListener } from '../sales/payment/paymentListener';
import type { AppStartListening } from './listenerMiddleware';
import { registerAccountListener } from './listeners/accountListener';
import { registerEventListener } from './listeners/eventListener';
import { registerReadinessListener } from './listeners/readinessListener';
import { registerSaleModuleListener } from './listeners/saleModuleListener';
import { registerSingleEventListener } from './listeners/singleEventListener';

/** Builds the listener middleware of one state container, with the listeners in their fixed order. */
export function createListenerMiddlewareWithListeners() {
  const middleware = createListenerMiddleware();
  const startListening = middleware.startListening as AppStartListening;
  registerReadinessListener(startListening);
  registerEventListener(startListening);
  registerSaleModuleListener(startListening);
  registerSingleEventListener(startListening);
  registerPaymentListener(startListening);
  registerAccountListener(startListening);
  registerJournalListener(startListening);
  registerOfflineListener(startListening);
  return middleware;
}
