import { Modal, Stack } from '@mantine/core';
import { useWindowEvent } from '@mantine/hooks';
import { useRef } from 'react';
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
import { useCashDialog, type CashDialogOptions } from './CashDialog';
import { PaymentMethodList } from './PaymentMethodList';
import { RegistrationStep } from './RegistrationStep';
import { SaleSummary } from './SaleSummary';

/** What the checkout shows for the payment store's step, status and error. */
function CheckoutContent({
  openCashDialog,
}: {
  openCashDialog: (options: CashDialogOptions) => void;
}) {
  const dispatch = useAppDispatch();
  const { step, error, requestCustomer } = useAppSelector(selectPayment);
  const mayGoWithoutCustomer = useAppSelector(selectCanOrderWithoutCustomer);
  const hasCustomer = useAppSelector(selectHasActiveCustomer);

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
  const amountTotal = useAppSelector((state) => state.payment.amount_total);
  // Beside the checkout, not inside it: a key or click in the cash dialog must not reach the
  // checkout's own handlers (Escape there would end the whole checkout).
  const { openCashDialog, cashDialog } = useCashDialog(amountTotal);
  const content = useRef<HTMLDivElement>(null);
  const dismiss = () => {
    if (!busy) void dispatch(clearCheckout());
  };

  // Every open dialog hears every Escape; the checkout takes only its own, not one pressed in
  // the cash, PIN or confirmation dialog above it.
  useWindowEvent('keydown', (event) => {
    if (event.key !== 'Escape' || !open || event.isComposing) return;
    const target = event.target instanceof Element ? event.target : null;
    const dialog = target?.closest('[role="dialog"]');
    const ours = dialog
      ? content.current !== null && dialog.contains(content.current)
      : document.querySelectorAll('[role="dialog"]').length === 1;
    if (ours) dismiss();
  });
  return (
    <>
      <Modal
        opened={open}
        onClose={dismiss}
        closeOnEscape={false}
        title="Pagamento"
        size="lg"
        centered
        styles={{ title: { fontWeight: 700, fontSize: 'var(--mantine-font-size-xl)' } }}
      >
        <div ref={content}>
          <CheckoutContent openCashDialog={openCashDialog} />
        </div>
      </Modal>
      {cashDialog}
    </>
  );
}
