import { Alert, Card, Divider, Stack, Text, Title } from '@mantine/core';
import { IconInfoCircle, IconShoppingCart } from '@tabler/icons-react';
import { useAppSelector } from '../../app/hooks';
import { CustomerBadge } from '../../catalog/customer/CustomerBadge';
import { selectCardFee } from '../../catalog/event/eventSlice';
import { formatMoney } from '../../core/format/formatMoney';
import { selectPaymentSale } from '../payment/paymentSlice';
import { cardFeeNoticeLead, cardFeeTotalText, itemCountText } from './saleTexts';

/** "Resumo da Venda": item count, the amount to pay, the card-fee notice and the buyer. */
export function SaleSummary() {
  const sale = useAppSelector(selectPaymentSale);
  const cardFee = useAppSelector(selectCardFee);
  const count = sale?.quantity_items ?? 0;
  const total = sale?.amount_total ?? 0;
  return (
    <Card withBorder radius="md" padding="md">
      <Title order={4}>Resumo da Venda</Title>
      <Text c="dimmed" size="sm" mb="sm">
        Confira o resumo da venda que está realizando o pagamento.
      </Text>
      <Stack align="center" gap={4}>
        <IconShoppingCart size={36} stroke={1.5} />
        <Text fw={700}>{itemCountText(count)}</Text>
        <Text c="dimmed">Total a pagar</Text>
        <Text fw={700} fz={36} lh={1.1} aria-label="Total a pagar">
          {formatMoney(total)}
        </Text>
      </Stack>
      {cardFee && (
        <Alert variant="light" color="blue" icon={<IconInfoCircle />} mt="sm">
          {cardFeeNoticeLead(cardFee)}
          <b>{cardFeeTotalText(cardFee, total, sale?.amount_items ?? 0)}</b>
        </Alert>
      )}
      <Divider my="sm" />
      <CustomerBadge />
    </Card>
  );
}
