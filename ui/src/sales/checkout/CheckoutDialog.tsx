import { Modal, Stack } from '@mantine/core';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { CustomerScreen } from '../../catalog/customer/CustomerScreen';
import { selectHasActiveCustomer } from '../../catalog/customer/customerSlice';
import { selectCanOrderWithoutCustomer } from '../../core/auth/authSlice';
import { FeedbackPanel, LoadingView } from '../../widgets';
import {
  clearCheckout,
  selectCheckoutBusy,
  selectCheckoutInProgress,
  selectPayment,
  setPaymentAmountTotal,
} from '../payment/paymentSlice';
import { useCashDialog } from './CashDialog';
import { PaymentMethodList } from './PaymentMethodList';
import { RegistrationStep } from './RegistrationStep';
import { SaleSummary } from './SaleSummary';

/** What the checkout shows for the payment store's step, status and error. */
function CheckoutContent() {
  const dispatch = useAppDispatch();
  const { step, error, requestCustomer, amount_total } = useAppSelector(selectPayment);
  const mayGoWithoutCustomer = useAppSelector(selectCanOrderWithoutCustomer);
  const hasCustomer = useAppSelector(selectHasActiveCustomer);
  const { openCashDialog, cashDialog } = useCashDialog(amount_total);

  if (step === 'OrderRegisterPage') return <RegistrationStep />;
  if (error) {
    return (
      <FeedbackPanel
        title="Ops, há algo errado :("
        error={error}
        buttonLabel="Ok, entendi!"
        onButtonClick={() => void dispatch(clearCheckout())}
      />
    );
  }
  if (step) {
    if (requestCustomer || (!mayGoWithoutCustomer && !hasCustomer)) return <CustomerScreen />;
    return (
      <Stack gap="md">
        <SaleSummary />
        <PaymentMethodList
          onCash={(method) =>
            openCashDialog({
              title: 'Pagamento em dinheiro',
              onConfirm: () =>
                void dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true })),
            })
          }
        />
        {cashDialog}
      </Stack>
    );
  }
  return <LoadingView kind="payment" message="Processando..." />;
}

/**
 * "Pagamento": open while a checkout is in progress. Dismissing it ends the checkout, but only
 * while nothing is running and no failure or cancellation awaits the operator.
 */
export function CheckoutDialog() {
  const dispatch = useAppDispatch();
  const open = useAppSelector(selectCheckoutInProgress);
  const busy = useAppSelector(selectCheckoutBusy);
  const dismiss = () => {
    if (!busy) void dispatch(clearCheckout());
  };
  return (
    <Modal
      opened={open}
      onClose={dismiss}
      title="Pagamento"
      size="lg"
      centered
      styles={{ title: { fontWeight: 700, fontSize: 'var(--mantine-font-size-xl)' } }}
    >
      <CheckoutContent />
    </Modal>
  );
}
