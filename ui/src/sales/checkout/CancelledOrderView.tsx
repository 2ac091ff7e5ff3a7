import { Button, Paper, Stack, Text } from '@mantine/core';
import { IconCheck, IconChevronRight } from '@tabler/icons-react';
import { formatMoney } from '../../core/format/formatMoney';
import { useFirstFocus } from '../../widgets/firstFocus';
import { OutcomeHeading } from './OutcomeHeading';

export interface CancelledOrder {
  numero?: number | string;
  valor_total?: number;
  formapagamento?: { nome?: string } | null;
}

/** The pending order was cancelled at the service; the cart stays for another try. */
export function CancelledOrderView({
  order,
  onDone,
}: {
  order: CancelledOrder;
  onDone: () => void;
}) {
  // Enter takes the operator back to the cart.
  const doneButton = useFirstFocus<HTMLButtonElement>();
  return (
    <Stack gap="md">
      <OutcomeHeading color="green" icon={<IconCheck size={40} />}>
        O pedido foi cancelado com sucesso!
      </OutcomeHeading>
      <Paper withBorder p="md" radius="md">
        <Text fw={700} mb="xs">
          Resumo do pedido
        </Text>
        <Text>Número: {String(order.numero ?? '')}</Text>
        <Text>Forma de pagamento: {order.formapagamento?.nome ?? ''}</Text>
        <Text>Valor total: {formatMoney(order.valor_total)}</Text>
      </Paper>
      <Button
        ref={doneButton}
        // Also the dialog's own first focus when it opens on this view.
        data-autofocus
        size="lg"
        color="green"
        rightSection={<IconChevronRight />}
        onClick={onDone}
      >
        Ok, entendi!
      </Button>
    </Stack>
  );
}
