import { Button, Divider, Group, ScrollArea, Stack, Text } from '@mantine/core';
import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import type { RootState } from '../../app/store';
import { FeedbackPanel, LoadingView } from '../../widgets';
import {
  findTicketLine,
  removeTicketCart,
  updateTicketCart,
  type TicketCartEntry,
} from '../salesActions';
import { useRefreshKey } from '../useRefreshKey';
import { PlaceQuantityDialog } from './PlaceQuantityDialog';
import { placeRowText } from './placeRowText';
import { TicketTypeDialog } from './TicketTypeDialog';
import {
  loadTicketsBySector,
  refreshTicketsBySector,
  selectActiveSector,
  selectActiveSectorTickets,
} from './ticketSlice';
import { placesOf, type Place, type Sector } from './ticketTypes';
import { useAvailabilityRefresh } from './useAvailabilityRefresh';

const selectCartItems = (state: RootState) => state.cart.items;

type OpenDialog =
  { kind: 'quantity'; place: Place } | { kind: 'types'; place: Place; required: number } | null;

/** Areas, tables and chairs of the active sector, each taken into the cart whole or in part. */
export function PlaceList() {
  const dispatch = useAppDispatch();
  const sector = useAppSelector(selectActiveSector);
  const { status, data, error } = useAppSelector(selectActiveSectorTickets);
  const items = useAppSelector(selectCartItems);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  useAvailabilityRefresh();
  useRefreshKey(() => void dispatch(refreshTicketsBySector()));

  if (!sector || status === 'loading') {
    return <LoadingView kind="ticket" message="Obtendo os ingressos..." />;
  }
  const reload = () => void dispatch(loadTicketsBySector({ sectorId: sector.id }));
  if (status === 'error') {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, não foi possível obter os ingressos :("
        error={error}
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  const places = placesOf(data);
  const types = data?.tipoingressoList ?? [];
  if (places.length === 0) {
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
  if (types.length === 0) {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, setor indisponível :("
        message="Não há tipos de ingressos disponíveis para o setor."
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }

  const addToCart = (place: Place, tickets: TicketCartEntry[]) =>
    dispatch(updateTicketCart({ sector, place, tickets }));

  const select = (place: Place) => {
    const q = place.quantidade_lugar;
    if (sector.tipo?.nome === 'mesa' && sector.tipo_venda === 'lugar') {
      setDialog({ kind: 'quantity', place });
    } else if (types.length > 1) {
      setDialog({ kind: 'types', place, required: q });
    } else {
      addToCart(place, [{ type: types[0], quantity: q }]);
    }
  };

  const confirmQuantity = (place: Place, quantity: number) => {
    if (types.length > 1) {
      setDialog({ kind: 'types', place, required: quantity });
    } else {
      addToCart(place, [{ type: types[0], quantity }]);
      setDialog(null);
    }
  };

  return (
    <>
      <ScrollArea h="100%">
        {places.map((place) => (
          <PlaceRow
            key={place.id}
            sector={sector}
            place={place}
            text={placeRowText(sector, place, types)}
            inCart={findTicketLine(items, sector, place) !== undefined}
            onSelect={() => select(place)}
            onRemove={() => dispatch(removeTicketCart({ sector, place }))}
          />
        ))}
      </ScrollArea>
      {dialog?.kind === 'quantity' && (
        <PlaceQuantityDialog
          place={dialog.place}
          onCancel={() => setDialog(null)}
          onConfirm={(quantity) => confirmQuantity(dialog.place, quantity)}
        />
      )}
      {dialog?.kind === 'types' && (
        <TicketTypeDialog
          place={dialog.place}
          types={types}
          required={dialog.required}
          onCancel={() => setDialog(null)}
          onConfirm={(entries) => {
            addToCart(dialog.place, entries);
            setDialog(null);
          }}
        />
      )}
    </>
  );
}

interface PlaceRowProps {
  sector: Sector;
  place: Place;
  text: string;
  inCart: boolean;
  onSelect: () => void;
  onRemove: () => void;
}

function PlaceRow({ place, text, inCart, onSelect, onRemove }: PlaceRowProps) {
  return (
    <div role="group" aria-label={place.nome}>
      <Group justify="space-between" wrap="nowrap" py="sm">
        <Stack gap={0}>
          <Text size="xl" fw={700}>
            {place.nome}
          </Text>
          <Text size="sm">{text}</Text>
        </Stack>
        {inCart ? (
          <Button color="red" onClick={onRemove}>
            Remover
          </Button>
        ) : (
          <Button color="green" onClick={onSelect}>
            Selecionar
          </Button>
        )}
      </Group>
      <Divider />
    </div>
  );
}
