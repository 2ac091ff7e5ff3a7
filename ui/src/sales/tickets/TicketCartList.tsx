import { ActionIcon, Group, Paper, Stack, Text } from '@mantine/core';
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

  // The line's amount sits beside its name, so a line of one ticket type takes two rows and four
  // lines show at 1024 x 768.
  return lines.map((line) => (
    <Paper key={line.hash} withBorder radius="md" px="xs" py={6} aria-label={ticketLineTitle(line)}>
      <Group justify="space-between" wrap="nowrap" align="center" gap="xs">
        <Stack gap={2} style={{ minWidth: 0, flex: 1 }}>
          <Group justify="space-between" wrap="nowrap" gap="xs" align="flex-start">
            {/* Whole, on as many rows as it takes: a seat's name is what the buyer checks. */}
            <Text fw={700} size="sm" style={{ minWidth: 0, overflowWrap: 'anywhere' }}>
              {ticketLineTitle(line)}
            </Text>
            <Text fw={700} size="sm" style={{ flex: 'none' }}>
              {formatMoney(ticketLineAmount(line))}
            </Text>
          </Group>
          {line.tickets.map((entry) => (
            <Group key={entry.type.id} gap={6} wrap="nowrap">
              <IconTicket size={16} />
              <Text size="sm">{`${entry.quantity}x ${entry.type.nome}`}</Text>
            </Group>
          ))}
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
