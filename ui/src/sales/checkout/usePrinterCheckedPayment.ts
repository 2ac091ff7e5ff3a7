import { useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useAppSelector } from '../../app/hooks';
import { selectDefaultPrinter } from '../../printer/printerSlice';
import { openConfirmDialog } from '../../widgets/confirmDialog';
import { printerStatusBeforePayment, printerWarningText } from './printerBeforePayment';

/** What the printer settings screen reads to offer the way back to the sale it came from. */
export interface ReturnToSaleState {
  returnTo: string;
}

/**
 * "Pagamento" asks the printer first: off, out of paper or open, the operator hears it before
 * any money is taken and may fix it ("Configurar impressora", then back to this same sale) or
 * go on. With no printer configured the sale screens already say so, and payment starts at once.
 */
export function usePrinterCheckedPayment(startPayment: () => Promise<void>) {
  const printer = useAppSelector(selectDefaultPrinter);
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [checking, setChecking] = useState(false);
  // F2 pressed twice while the printer answers asks once (the state is a render late).
  const asking = useRef(false);

  const pay = async () => {
    if (asking.current) return;
    if (printer) {
      asking.current = true;
      setChecking(true);
      const status = await printerStatusBeforePayment(printer);
      asking.current = false;
      setChecking(false);
      const warning = printerWarningText(status);
      if (warning) {
        const back: ReturnToSaleState = { returnTo: pathname };
        openConfirmDialog({
          title: 'Verifique a impressora',
          message: warning,
          confirmLabel: 'Configurar impressora',
          cancelLabel: 'Continuar mesmo assim',
          focusConfirm: true,
          onConfirm: () => navigate('/settings/printer', { state: back }),
          onCancel: () => void startPayment(),
          // Escape leaves the operator at the sale, as before the payment.
          onDismiss: () => {},
        });
        return;
      }
    }
    await startPayment();
  };

  return { pay, checking };
}
