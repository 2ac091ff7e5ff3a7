import { Button, Center, Group, Modal, Stack } from '@mantine/core';
import { useState } from 'react';
import { FeedbackBox, QuantityStepper } from '../../widgets';
import type { Place } from './ticketTypes';

export interface PlaceQuantityDialogProps {
  place: Place;
  onCancel: () => void;
  onConfirm: (quantity: number) => void;
}

/** How many seats of a table sold seat by seat; mounted afresh for each opening. */
export function PlaceQuantityDialog({ place, onCancel, onConfirm }: PlaceQuantityDialogProps) {
  const [quantity, setQuantity] = useState(1);
  const q = Number(place.quantidade_lugar) || 0;
  return (
    <Modal
      opened
      onClose={onCancel}
      title={place.nome ? `${place.nome} - Quantidade de Lugar` : 'Quantidade de Lugar'}
      centered
    >
      <Stack>
        <FeedbackBox kind="info" title={`Selecione até ${q} ${q <= 1 ? 'lugar' : 'lugares'}.`} />
        <Center>
          <QuantityStepper
            value={quantity}
            min={1}
            max={q}
            onChange={setQuantity}
            onStep={setQuantity}
          />
        </Center>
        <Group grow>
          <Button color="red" variant="light" onClick={onCancel}>
            CANCELAR
          </Button>
          <Button color="green" onClick={() => onConfirm(quantity)}>
            CONFIRMAR
          </Button>
        </Group>
      </Stack>
    </Modal>
  );
}
