import { Divider, Group, ScrollArea, Stack, Text } from '@mantine/core';
import { IconTicket } from '@tabler/icons-react';
import { useEffect, useRef } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import type { RootState } from '../../app/store';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackPanel, LoadingView, QuantityStepper } from '../../widgets';
import { screenIsFree } from '../../widgets/functionKeys';
import { SALE_FIRST_CONTROL } from '../../widgets/saleFocus';
import { quantityInCart, updateTicketCart } from '../salesActions';
import { loadTicketsBySector, selectActiveSector, selectActiveSectorTickets } from './ticketSlice';
import { leftInReserve, useOfflineReserveInUse } from '../../sales/offline/useOfflineReserveInUse';
import { useAvailabilityRefresh } from './useAvailabilityRefresh';

const selectCartItems = (state: RootState) => state.cart.items;

/** Ticket types of a sector sold without places, each with its quantity in the cart. */
export function TicketTypeList() {
  const dispatch = useAppDispatch();
  const sector = useAppSelector(selectActiveSector);
  const { status, data, error } = useAppSelector(selectActiveSectorTickets);
  const items = useAppSelector(selectCartItems);
  const reserve = useOfflineReserveInUse();
  useAvailabilityRefresh();
  // The first type's quantity takes the focus when a sector's types show: digits, then F2.
  const firstQuantity = useRef<HTMLInputElement>(null);
  const shown = status === 'ready' && (data?.tipoingressoList?.length ?? 0) > 0;
  useEffect(() => {
    if (shown && screenIsFree()) firstQuantity.current?.focus();
  }, [shown, sector?.id]);

  if (!sector || status === 'loading') {
    return <LoadingView kind="ticket" message="Obtendo os ingressos..." />;
  }
  const reload = () => void dispatch(loadTicketsBySector({ sectorId: sector.id }));
  if (status === 'error') {
    return (
      <FeedbackPanel
        title="Ops, não foi possível obter os ingressos :("
        error={error}
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  const types = data?.tipoingressoList ?? [];
  if (types.length === 0) {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, nenhum ingresso disponível :("
        message="Não há ingressos disponíveis para o setor ou estão esgotados."
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  const available = data?.quantidade_lugar ?? 0;
  // Offline, each type sells up to what the reserve has left of it.
  const maxOf = (typeId: number) => (reserve ? leftInReserve(reserve, sector, typeId) : available);
  return (
    <ScrollArea h="100%">
      {types.map((type, index) => (
        <div
          key={type.id}
          role="group"
          aria-label={type.nome}
          {...(index === 0 ? SALE_FIRST_CONTROL : {})}
        >
          <Group justify="space-between" wrap="nowrap" py="sm">
            <Stack gap={0}>
              <Text size="xl" fw={700}>
                {type.nome}
              </Text>
              <Text>{formatMoney(type.valor)}</Text>
            </Stack>
            <Group wrap="nowrap">
              {sector.tipo?.nome === 'mesa' && (
                <Group gap={4} wrap="nowrap">
                  <IconTicket size={18} />
                  <Text fw={700}>{available}</Text>
                </Group>
              )}
              <QuantityStepper
                value={quantityInCart(items, sector, type)}
                min={0}
                max={maxOf(type.id)}
                inputRef={index === 0 ? firstQuantity : undefined}
                onChange={(quantity) =>
                  dispatch(updateTicketCart({ sector, tickets: [{ type, quantity }] }))
                }
              />
            </Group>
          </Group>
          <Divider />
        </div>
      ))}
    </ScrollArea>
  );
}
