import type { AppStartListening } from '../../app/listenerMiddleware';
import { logError } from '../../core/log';
import { paymentCoversTotal, registerOrder, setPaymentAmountTotal } from './paymentSlice';

/**
 * Registers the order once the recorded payment covers the amount to pay. A sale whose total
 * is 0 is never registered.
 */
export function registerPaymentListener(startListening: AppStartListening): void {
  startListening({
    actionCreator: setPaymentAmountTotal.fulfilled,
    effect: async (_action, api) => {
      try {
        if (!paymentCoversTotal(api.getState().payment)) return;
        if (api.getState().payment.step !== 'CheckoutScreen') {
          // Wait for the checkout screen; give up if the checkout ends meanwhile.
          await api.condition(
            (_a, state) =>
              state.payment.step === 'CheckoutScreen' || state.payment.status === 'idle',
          );
          if (api.getState().payment.status === 'idle') return;
        }
        void api.dispatch(registerOrder());
      } catch (failure) {
        logError('paymentListenerMiddleware.setPaymentAmountTotal.error: ', failure);
      }
    },
  });
}
