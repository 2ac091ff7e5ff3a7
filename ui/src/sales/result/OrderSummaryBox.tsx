import { Paper, SimpleGrid, Text } from '@mantine/core';
import { formatMoney } from '../../core/format/formatMoney';
import type { OrderRecord } from '../order/orderTypes';
import type { CashHanded } from '../checkout/checkoutContext';

/**
 * "Resumo do pedido": number, method and total (with the card fee in it, when there is one), and
 * for a cash sale what was handed over and the change. `compact` sets the lines two by two, so
 * the view keeps a failed print's notice and "Nova venda" within 768 pixels' height.
 */
export function OrderSummaryBox({
  order,
  cash,
  cardFee = 0,
  compact = false,
}: {
  order: OrderRecord;
  cash: CashHanded | null;
  cardFee?: number;
  compact?: boolean;
}) {
  return (
    <Paper withBorder p="md" radius="md" w="100%" maw={560}>
      <Text fw={700} mb="xs">
        Resumo do pedido
      </Text>
      <SimpleGrid cols={compact ? 2 : 1} spacing="md" verticalSpacing={0}>
        <Text size="sm">Número: {String(order.numero ?? '')}</Text>
        <Text size="sm">Forma de pagamento: {order.formapagamento?.nome ?? ''}</Text>
        <Text size="sm">Valor total: {formatMoney(order.valor_total)}</Text>
        {cardFee > 0 && <Text size="sm">Taxa do cartão (incluída): {formatMoney(cardFee)}</Text>}
        {cash && <Text size="sm">Valor recebido: {formatMoney(cash.received)}</Text>}
      </SimpleGrid>
      {cash && (
        <Text size="lg" fw={700} c="green" aria-label="Troco">
          Troco: {formatMoney(cash.change)}
        </Text>
      )}
    </Paper>
  );
}
