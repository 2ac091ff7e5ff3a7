import { Button } from '@mantine/core';
import { IconArrowBackUp } from '@tabler/icons-react';
import { useState } from 'react';
import { useAppSelector } from '../../app/hooks';
import { usePinDialog } from '../../cashier/pin/usePinDialog';
import { refundStateOf } from '../journal/daySales';
import type { JournalEntry } from '../journal/journalTypes';
import { RefundDialog } from './RefundDialog';
import { REFUND_BUTTON_TEXT, REFUND_PIN_TITLE } from './refundTexts';

/** Whether the sale can still be refunded: paid, and not everything given back yet. */
export const isRefundable = (entry: JournalEntry) =>
  (entry.status === 'paid' || (entry.refunds?.length ?? 0) > 0) && refundStateOf(entry) !== 'whole';

/**
 * "Estornar venda" of a sale's detail, under the permission `orderRefund`: "yes" opens the
 * refund, "yesWithPIN" asks the administrative PIN first, anything else shows no button.
 */
export function RefundSaleButton({ entry }: { entry: JournalEntry }) {
  const permission = useAppSelector((state) => state.auth.user?.permissions?.orderRefund);
  const { openPinDialog, pinDialog } = usePinDialog();
  const [open, setOpen] = useState(false);
  if (permission !== 'yes' && permission !== 'yesWithPIN') return null;

  const start = () => {
    if (permission === 'yes') setOpen(true);
    else
      openPinDialog({
        title: REFUND_PIN_TITLE,
        onSuccess: () => setOpen(true),
        returnFocus: false,
      });
  };

  // The dialog outlives the button: it tells how the money goes back after the last refund.
  return (
    <>
      {isRefundable(entry) && (
        <Button
          size="md"
          tt="uppercase"
          color="red"
          variant="light"
          leftSection={<IconArrowBackUp size={18} />}
          onClick={start}
        >
          {REFUND_BUTTON_TEXT}
        </Button>
      )}
      {pinDialog}
      <RefundDialog entry={open ? entry : null} onClose={() => setOpen(false)} />
    </>
  );
}
