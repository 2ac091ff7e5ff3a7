import { ActionIcon, Divider, Group, Paper, Stack, Text } from '@mantine/core';
import { IconTicket, IconX } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { removeTicketCart, selectCartItems } from '../cart/cartSlice';
import { isTicketLine, type TicketLine } from '../cart/cartTypes';
import { openConfirmation } from '../checkout/confirmationDialog';
import { EmptyCart } from '../checkout/EmptyCart';

/** Sum of quantity × unit price of the line's entries. */
export function ticketLineAmount(line: TicketLine): number {
  return line.tickets.reduce((sum, entry) => sum + entry.quantity * Number(entry.type.valor), 0);
}

/** "Pista", or "Mesas - Mesa 4" for a line on a place. */
export function ticketLineTitle(line: TicketLine): string {
  return line.place?.nome ? `${line.sector.nome} - ${line.place.nome}` : line.sector.nome;
}

export function TicketCartList() {
  const dispatch = useAppDispatch();
  const lines = useAppSelector(selectCartItems).filter(isTicketLine);
  if (lines.length === 0) return <EmptyCart />;

  const confirmRemoval = (line: TicketLine) =>
    openConfirmation({
      title: 'Remoção de item',
      colorScheme: 'danger',
      message: 'Tem certeza que deseja remover o item do carrinho?',
      buttonConfirm: { text: 'Remover', colorScheme: 'destructive' },
      buttonCancel: { text: 'Cancelar', colorScheme: 'default' },
      onConfirm: () => void dispatch(removeTicketCart({ sector: line.sector, place: line.place })),
    });

  return lines.map((line) => (
    <Paper key={line.hash} withBorder radius="md" p="sm" aria-label={ticketLineTitle(line)}>
      <Group justify="space-between" wrap="nowrap" align="flex-start">
        <Stack gap={4} style={{ minWidth: 0, flex: 1 }}>
          <Text fw={700} truncate>
            {ticketLineTitle(line)}
          </Text>
          {line.tickets.map((entry) => (
            <Group key={entry.type.id} gap={6} wrap="nowrap">
              <IconTicket size={18} />
              <Text size="sm">{`${entry.quantity}x ${entry.type.nome}`}</Text>
            </Group>
          ))}
          <Divider />
          <Text fw={700}>{formatMoney(ticketLineAmount(line))}</Text>
        </Stack>
        <ActionIcon
          color="red"
          size={44}
          aria-label={`Remover ${ticketLineTitle(line)}`}
          onClick={() => confirmRemoval(line)}
        >
          <IconX />
        </ActionIcon>
      </Group>
    </Paper>
  ));
}
