import { Button, Group, Paper, Stack, Text } from '@mantine/core';
import { IconPrinter, IconRefresh, IconShoppingCart } from '@tabler/icons-react';
import { useState } from 'react';
import { useAppDispatch } from '../../app/hooks';
import { FeedbackBox } from '../../widgets';
import { showToast } from '../../widgets/toast';
import { fetchJournalOrder, resolveJournalSales } from '../journal/journalSlice';
import { isUnconfirmed, type JournalEntry } from '../journal/journalTypes';
import { sameCartText } from '../journal/sameCartSale';
import { STILL_UNCONFIRMED_TEXT } from '../journal/DaySaleDetail';
import { isOrderRegistered } from '../order/orderTypes';
import { setRegisteredOrder, setUnconfirmedSaleSeen } from '../payment/paymentSlice';

export const SELL_ANYWAY_TEXT = 'Vender mesmo assim';

/**
 * The cart in hand was paid before and that attempt may be an order already: "Verificar" asks
 * the service (a paid order then prints here), "Imprimir" prints the one found paid, and
 * "Vender mesmo assim" goes on to a new sale.
 */
export function SameCartSaleNotice({ entry }: { entry: JournalEntry }) {
  const dispatch = useAppDispatch();
  const [busy, setBusy] = useState(false);
  const unconfirmed = isUnconfirmed(entry);

  const printFound = async (found: Pick<JournalEntry, 'key' | 'id'>) => {
    const order = await dispatch(fetchJournalOrder(found)).unwrap();
    if (isOrderRegistered(order)) dispatch(setRegisteredOrder(order));
  };
  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } catch (failure) {
      showToast({
        kind: 'error',
        message: typeof failure === 'string' ? failure : String(failure),
      });
    } finally {
      setBusy(false);
    }
  };
  const verify = () =>
    run(async () => {
      const [found] = await dispatch(resolveJournalSales({ key: entry.key })).unwrap();
      if (!found) showToast({ kind: 'info', message: STILL_UNCONFIRMED_TEXT });
      else if (found.status === 'paid') await printFound(found);
    });

  return (
    <Stack gap="md">
      <FeedbackBox kind="warning" title="Atenção!" message={sameCartText(entry)} />
      <Paper withBorder p="md" radius="md">
        {(entry.items ?? []).map((item, index) => (
          <Text size="sm" key={index}>
            {item.quantity} x {item.name}
          </Text>
        ))}
        {entry.paymentMethod && <Text size="sm">Forma de pagamento: {entry.paymentMethod}</Text>}
      </Paper>
      <Group grow>
        <Button
          size="lg"
          variant="light"
          leftSection={<IconShoppingCart />}
          disabled={busy}
          onClick={() => dispatch(setUnconfirmedSaleSeen())}
        >
          {SELL_ANYWAY_TEXT}
        </Button>
        {unconfirmed ? (
          <Button
            size="lg"
            leftSection={<IconRefresh />}
            loading={busy}
            onClick={() => void verify()}
          >
            Verificar
          </Button>
        ) : (
          <Button
            size="lg"
            leftSection={<IconPrinter />}
            loading={busy}
            onClick={() => void run(() => printFound(entry))}
          >
            Imprimir
          </Button>
        )}
      </Group>
    </Stack>
  );
}
