import { Modal, SimpleGrid } from '@mantine/core';
import { useWindowEvent } from '@mantine/hooks';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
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
import { CardConfirmationView } from './CardConfirmationView';
import { dropCardChoice, selectCardChoice } from './cardChoiceSlice';
import { useCashDialog, type CashDialogOptions } from './CashDialog';
import { CheckoutContext, type CashHanded } from './checkoutContext';
import { PaymentMethodList } from './PaymentMethodList';
import { selectSameCartSale } from '../journal/sameCartSale';
import { RegistrationStep } from './RegistrationStep';
import { SameCartSaleNotice } from './SameCartSaleNotice';
import { SaleSummary } from './SaleSummary';

/** What the checkout shows for the payment store's step, status and error. */
function CheckoutContent({
  openCashDialog,
  onCashHanded,
}: {
  openCashDialog: (options: CashDialogOptions) => void;
  onCashHanded: (cash: CashHanded) => void;
}) {
  const dispatch = useAppDispatch();
  const { step, error, requestCustomer } = useAppSelector(selectPayment);
  const mayGoWithoutCustomer = useAppSelector(selectCanOrderWithoutCustomer);
  const hasCustomer = useAppSelector(selectHasActiveCustomer);
  const cardChosen = useAppSelector(selectCardChoice) !== null;
  const sameCartSale = useAppSelector(selectSameCartSale);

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
    if (sameCartSale) return <SameCartSaleNotice entry={sameCartSale} />;
    if (requestCustomer || (!mayGoWithoutCustomer && !hasCustomer)) return <CustomerScreen />;
    if (cardChosen) return <CardConfirmationView />;
    // Side by side from 768 px on, so every method shows at 1024 x 768 without scrolling.
    return (
      <SimpleGrid cols={{ base: 1, sm: 2 }} spacing="md">
        <SaleSummary />
        <PaymentMethodList
          onCash={(method) =>
            openCashDialog({
              title: 'Pagamento em dinheiro',
              onConfirm: (cash) => {
                onCashHanded(cash);
                void dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true }));
              },
            })
          }
        />
      </SimpleGrid>
    );
  }
  return <LoadingView kind="payment" message="Processando..." />;
}

/**
 * "Pagamento": open while a checkout is in progress. Dismissing it ends the checkout, but only
 * while nothing is running, no failure or cancellation awaits the operator and no paid sale
 * waits for its paper.
 */
export function CheckoutDialog() {
  const dispatch = useAppDispatch();
  const open = useAppSelector(selectCheckoutInProgress);
  const busy = useAppSelector(selectCheckoutBusy);
  const amountTotal = useAppSelector((state) => state.payment.amount_total);
  // Escape on the card amount goes back to the methods, not out of the checkout.
  const confirmingCard = useAppSelector(
    (state) => selectCardChoice(state) !== null && state.payment.transactions.length === 0,
  );
  // Beside the checkout, not inside it: a key or click in the cash dialog must not reach the
  // checkout's own handlers (Escape there would end the whole checkout).
  const { openCashDialog, cashDialog } = useCashDialog(amountTotal);
  const content = useRef<HTMLDivElement>(null);
  // Set by the sale result view while the sale's paper has not printed.
  const [held, setHeld] = useState(false);
  const [cash, setCash] = useState<CashHanded | null>(null);
  // Every checkout starts without the cash of the previous one.
  useEffect(() => {
    if (!open) setCash(null);
  }, [open]);
  const holdOpen = useCallback((value: boolean) => setHeld(value), []);
  const context = useMemo(() => ({ cash, holdOpen }), [cash, holdOpen]);
  const dismiss = () => {
    if (!busy && !held) void dispatch(clearCheckout());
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
    if (!ours) return;
    if (confirmingCard) dispatch(dropCardChoice());
    else dismiss();
  });
  return (
    <>
      <Modal
        opened={open}
        onClose={dismiss}
        closeOnEscape={false}
        withCloseButton={!held}
        title="Pagamento"
        size="xl"
        centered
        // A tall view (a cut print's page chooser) keeps its last button in a 768 px window.
        yOffset="1rem"
        styles={{ title: { fontWeight: 700, fontSize: 'var(--mantine-font-size-xl)' } }}
      >
        <div ref={content}>
          <CheckoutContext.Provider value={context}>
            <CheckoutContent openCashDialog={openCashDialog} onCashHanded={setCash} />
          </CheckoutContext.Provider>
        </div>
      </Modal>
      {cashDialog}
    </>
  );
}
