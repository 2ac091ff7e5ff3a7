import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { SaleResultView } from '../result/SaleResultView';
import { FeedbackPanel, LoadingView } from '../../widgets';
import { isOrderCancelled, isOrderPending } from '../order/orderTypes';
import {
  cancelOrder,
  clearCheckout,
  refreshOrder,
  registerOrder,
  selectCheckoutRequestInFlight,
  selectPayment,
  setPaymentReversalStart,
} from '../payment/paymentSlice';
import { openConfirmation } from './confirmationDialog';
import { CancelledOrderView } from './CancelledOrderView';
import { RegistrationFailureView, UNKNOWN_OUTCOME_TEXT } from './RegistrationFailureView';
import { WaitingPaymentView } from './WaitingPaymentView';

/** The checkout after the payment was taken: registering, its failure, or the order's state. */
export function RegistrationStep() {
  const dispatch = useAppDispatch();
  const { order, error, status, allowRetryRegisterOrder } = useAppSelector(selectPayment);
  const requestInFlight = useAppSelector(selectCheckoutRequestInFlight);
  const giveUp = () => dispatch(setPaymentReversalStart());
  const clear = () => void dispatch(clearCheckout());

  if (error && !order) {
    if (allowRetryRegisterOrder) {
      const outcomeUnknown = typeof error !== 'string' && error.outcomeUnknown === true;
      // Giving up after a lost answer may leave a paid order at the service: ask first.
      const cancelSale = () =>
        outcomeUnknown
          ? openConfirmation({
              title: 'Cancelar venda',
              message: `${UNKNOWN_OUTCOME_TEXT} Deseja mesmo cancelar a venda?`,
              colorScheme: 'warning',
              buttonConfirm: { text: 'Sim, cancelar', colorScheme: 'danger' },
              buttonCancel: { text: 'Voltar', colorScheme: 'default' },
              onConfirm: giveUp,
            })
          : giveUp();
      return (
        <RegistrationFailureView
          error={error}
          outcomeUnknown={outcomeUnknown}
          onCancel={cancelSale}
          onRetry={() => void dispatch(registerOrder())}
        />
      );
    }
    const message =
      (typeof error === 'string' ? error : error.message) ||
      'Ocorreu um erro ao registrar o pedido no servidor.';
    return (
      <FeedbackPanel
        title="Ops, há algo errado :("
        message={message}
        buttonLabel="OK, ENTENDI!"
        onButtonClick={giveUp}
      />
    );
  }
  if (order && isOrderPending(order)) {
    if (status === 'orderCancelError') {
      return (
        <FeedbackPanel
          title="Ops, não foi possível cancelar :("
          error={typeof error === 'string' ? error : error?.message}
          buttonLabel="OK, ENTENDI!"
          onButtonClick={clear}
        />
      );
    }
    return (
      <WaitingPaymentView
        order={order}
        busy={requestInFlight}
        onRefresh={() => void dispatch(refreshOrder())}
        onCancelOrder={() => void dispatch(cancelOrder())}
        onFinish={clear}
      />
    );
  }
  if (order && isOrderCancelled(order)) return <CancelledOrderView order={order} onDone={clear} />;
  if (order) return <SaleResultView order={order} />;
  return <LoadingView kind="api" message="Registrando pedido..." />;
}
