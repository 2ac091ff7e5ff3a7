import { Button, Card, Divider, Group, ScrollArea, Stack, Text, Title } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconChevronRight } from '@tabler/icons-react';
import type { ReactNode } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { selectCartIsEmpty, selectCartTotals } from '../cart/cartSlice';
import { setPaymentSale } from '../payment/paymentSlice';
import { KeyHint, useFunctionKey } from '../../widgets/functionKeys';
import { selectCardCharge } from './cardChoiceSlice';
import { usePrinterCheckedPayment } from './usePrinterCheckedPayment';

/** "Resumo do Pedido": the cart lines, the totals and the button (or F2) that starts the checkout. */
export function OrderPanel({ children }: { children: ReactNode }) {
  const dispatch = useAppDispatch();
  const empty = useAppSelector(selectCartIsEmpty);
  const { amount_discount, amount_fee, amount_total } = useAppSelector(selectCartTotals);
  // Once a card with a fee is chosen, the panel behind the checkout shows what the card charges.
  const card = useAppSelector(selectCardCharge);
  const cardFee = card && card.fee > 0 ? card : null;

  const startPayment = async () => {
    try {
      await dispatch(setPaymentSale()).unwrap();
    } catch (refusal) {
      // The limit messages carry blank lines between their two sentences.
      notifications.show({
        color: 'red',
        autoClose: 6000,
        message: <Text style={{ whiteSpace: 'pre-line' }}>{String(refusal)}</Text>,
      });
    }
  };

  const { pay, checking } = usePrinterCheckedPayment(startPayment);
  useFunctionKey('F2', () => void pay(), !empty);

  return (
    <Card
      withBorder
      radius="md"
      padding="md"
      h="100%"
      style={{ display: 'flex', flexDirection: 'column', minHeight: 0 }}
    >
      <Title order={4} mb="xs">
        Resumo do Pedido
      </Title>
      {/* Lines scroll up and down only: a line never reaches under a sideways scroll bar. */}
      <ScrollArea style={{ flex: 1, minHeight: 0 }} type="auto" scrollbars="y" offsetScrollbars="y">
        <Stack gap={8}>{children}</Stack>
      </ScrollArea>
      <Divider my="sm" />
      <Stack gap={4} mb="sm">
        {amount_discount > 0 && (
          <Group justify="space-between">
            <Text>Desconto</Text>
            <Text c="red">{formatMoney(amount_discount)}</Text>
          </Group>
        )}
        {amount_fee > 0 && (
          // The service fee on a line of its own, so the total never looks like a wrong sum.
          <Group justify="space-between">
            <Text>Taxa de serviço</Text>
            <Text aria-label="Taxa de serviço">{formatMoney(amount_fee)}</Text>
          </Group>
        )}
        <Group justify="space-between">
          <Text fw={700} size="lg" tt="uppercase">
            Total
          </Text>
          <Text fw={700} size="xl" aria-label="Total do pedido">
            {formatMoney(amount_total)}
          </Text>
        </Group>
        {cardFee && (
          <>
            <Group justify="space-between">
              <Text>Taxa do cartão</Text>
              <Text>{formatMoney(cardFee.fee)}</Text>
            </Group>
            <Group justify="space-between">
              <Text fw={700}>Total com taxa</Text>
              <Text fw={700} size="xl" aria-label="Total com taxa do cartão">
                {formatMoney(cardFee.total)}
              </Text>
            </Group>
          </>
        )}
      </Stack>
      <Button
        fullWidth
        size="lg"
        color="green"
        leftSection={<KeyHint keyName="F2" />}
        rightSection={<IconChevronRight />}
        disabled={empty}
        loading={checking}
        onClick={() => void pay()}
        aria-keyshortcuts="F2"
      >
        Pagamento
      </Button>
    </Card>
  );
}
