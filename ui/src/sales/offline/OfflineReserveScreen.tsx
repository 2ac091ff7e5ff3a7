import { Divider, Group, ScrollArea, Stack, Table, Text } from '@mantine/core';
import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { selectActiveEvent } from '../../catalog/event/eventSlice';
import { formatMoney } from '../../core/format/formatMoney';
import {
  BusyButton,
  FeedbackBox,
  LoadingView,
  openConfirmDialog,
  QuantityStepper,
  showToast,
} from '../../widgets';
import { OFFLINE_UNAVAILABLE_TEXT } from './OfflineService';
import { makeOfflineReserve, returnOfflineReserve, selectOffline } from './offlineSlice';
import type { OfflineReserve, ReservableItem } from './offlineTypes';
import { reserveBalances, reserveRequestBody, unsoldUnits } from './reserveRules';
import {
  RESERVE_EXPIRED_TEXT,
  RESERVE_INTRO_TEXT,
  RETURN_CONFIRM_TEXT,
  untilText,
} from './reserveTexts';
import { useReservableItems } from './useReservableItems';

/** Most units one item may take in a reserve: a counter's shift, not the whole stock. */
export const MAX_RESERVE_PER_ITEM = 500;

/** The reserve for selling offline: choosing it, then what is left of it and until when. */
export function OfflineReserveScreen() {
  const { reserve, status, unavailable, error } = useAppSelector(selectOffline);
  const busy = status === 'busy';
  return (
    <ScreenFrame title="Venda offline" description={RESERVE_INTRO_TEXT}>
      <Stack gap="md" h="100%">
        {unavailable && (
          <FeedbackBox
            kind="warning"
            title="Venda offline indisponível"
            message={OFFLINE_UNAVAILABLE_TEXT}
          />
        )}
        {error && <FeedbackBox message={error} />}
        {status === 'loading' || status === 'idle' ? (
          <LoadingView message="Carregando a reserva..." />
        ) : reserve && unsoldUnits(reserve).length > 0 ? (
          <ReserveBalance reserve={reserve} busy={busy} />
        ) : (
          !unavailable && <ReserveChooser busy={busy} />
        )}
      </Stack>
    </ScreenFrame>
  );
}

function ReserveBalance({ reserve, busy }: { reserve: OfflineReserve; busy: boolean }) {
  const dispatch = useAppDispatch();
  const expired = Date.now() >= reserve.validUntil;
  const giveBack = () =>
    openConfirmDialog({
      title: 'Devolver reserva',
      message: RETURN_CONFIRM_TEXT,
      onConfirm: () => {
        void dispatch(returnOfflineReserve())
          .unwrap()
          .then(() => showToast({ kind: 'success', message: 'Reserva devolvida ao servidor!' }))
          .catch(() => {});
      },
    });
  return (
    <Stack gap="md">
      {expired ? (
        <FeedbackBox
          kind="warning"
          title={`Reserva vencida em ${untilText(reserve.validUntil)}`}
          message={RESERVE_EXPIRED_TEXT}
        />
      ) : (
        <FeedbackBox
          kind="success"
          title="Reserva pronta para vender offline"
          message={`Válida até ${untilText(reserve.validUntil)}.`}
        />
      )}
      <Table striped aria-label="Itens da reserva">
        <Table.Thead>
          <Table.Tr>
            <Table.Th>Item</Table.Th>
            <Table.Th ta="right">Reservados</Table.Th>
            <Table.Th ta="right">Restam</Table.Th>
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {reserveBalances(reserve).map((b) => (
            <Table.Tr key={b.itemKey}>
              <Table.Td>{b.name}</Table.Td>
              <Table.Td ta="right">{b.reserved}</Table.Td>
              <Table.Td ta="right">{expired ? 0 : b.left}</Table.Td>
            </Table.Tr>
          ))}
        </Table.Tbody>
      </Table>
      <Group justify="flex-end">
        <BusyButton busy={busy} color="red" variant="light" onClick={giveBack}>
          Devolver reserva
        </BusyButton>
      </Group>
    </Stack>
  );
}

function ReserveChooser({ busy }: { busy: boolean }) {
  const dispatch = useAppDispatch();
  const event = useAppSelector(selectActiveEvent);
  const { items, loading, error } = useReservableItems();
  const [quantities, setQuantities] = useState<Record<string, number>>({});
  const chosen = Object.values(quantities).some((n) => n > 0);
  const setQuantity = (item: ReservableItem, quantity: number) =>
    setQuantities((current) => ({ ...current, [item.itemKey]: quantity }));
  // A reserve holds tickets or products, as the sale module sells them.
  const reserve = () => {
    if (!event) return;
    void dispatch(
      makeOfflineReserve({ eventId: event.id, body: reserveRequestBody(items, quantities) }),
    )
      .unwrap()
      .then(() => setQuantities({}))
      .catch(() => {});
  };

  if (loading) return <LoadingView message="Carregando os itens..." />;
  if (error) return <FeedbackBox message={error} />;
  if (items.length === 0)
    return (
      <FeedbackBox
        kind="info"
        title="Nada a reservar"
        message="Este evento não tem itens que possam ser vendidos offline."
      />
    );
  return (
    <Stack gap="md" style={{ flex: 1, minHeight: 0 }}>
      <ScrollArea style={{ flex: 1 }}>
        {items.map((item) => (
          <div key={item.itemKey} role="group" aria-label={item.name}>
            <Group justify="space-between" wrap="nowrap" py="sm">
              <Stack gap={0}>
                <Text size="lg" fw={700}>
                  {item.name}
                </Text>
                <Text>{formatMoney(item.value)}</Text>
              </Stack>
              <QuantityStepper
                value={quantities[item.itemKey] ?? 0}
                min={0}
                max={MAX_RESERVE_PER_ITEM}
                disabled={busy}
                onChange={(quantity) => setQuantity(item, quantity)}
                onStep={(quantity) => setQuantity(item, quantity)}
              />
            </Group>
            <Divider />
          </div>
        ))}
      </ScrollArea>
      <Group justify="flex-end">
        <BusyButton busy={busy} size="lg" disabled={!chosen} onClick={reserve}>
          Reservar
        </BusyButton>
      </Group>
    </Stack>
  );
}
