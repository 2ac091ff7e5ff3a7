import { Button, Group, Modal, Stack, Text } from '@mantine/core';
import { useState } from 'react';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackBox, QuantityStepper } from '../../widgets';
import type { TicketCartEntry } from '../salesActions';
import type { Place, TicketType } from './ticketTypes';

export interface TicketTypeDialogProps {
  place?: Place | null;
  types: TicketType[];
  /** The number of tickets to split among the types. */
  required: number;
  onCancel: () => void;
  onConfirm: (entries: TicketCartEntry[]) => void;
}

export function ticketTypeDialogTitle(place: Place | null | undefined, required: number): string {
  const prefix = place?.nome ? `${place.nome} - ` : '';
  return `${prefix}Tipo de Ingresso${required > 1 ? 's' : ''}`;
}

/** Splits the place's tickets among the ticket types; mounted afresh for each opening. */
export function TicketTypeDialog({
  place,
  types,
  required,
  onCancel,
  onConfirm,
}: TicketTypeDialogProps) {
  const [entries, setEntries] = useState<TicketCartEntry[]>([]);
  const chosen = entries.reduce((sum, entry) => sum + entry.quantity, 0);
  const complete = entries.length > 0 && chosen === required;

  const choose = (type: TicketType, quantity: number) =>
    setEntries((current) => {
      const others = current.filter((entry) => entry.type.id !== type.id);
      return quantity > 0 ? [...others, { type, quantity }] : others;
    });

  return (
    <Modal opened onClose={onCancel} title={ticketTypeDialogTitle(place, required)} centered>
      <Stack>
        {complete ? (
          <FeedbackBox kind="success" title="Tudo pronto!" />
        ) : (
          <FeedbackBox
            kind="info"
            title={`Selecione o tipo de ${required} ${required > 1 ? 'ingressos' : 'ingresso'}.`}
          />
        )}
        {types.map((type) => (
          <Group
            key={type.id}
            justify="space-between"
            wrap="nowrap"
            role="group"
            aria-label={type.nome}
          >
            <Stack gap={0}>
              <Text fw={700}>{type.nome}</Text>
              <Text size="sm">{formatMoney(type.valor)}</Text>
            </Stack>
            <QuantityStepper
              value={entries.find((entry) => entry.type.id === type.id)?.quantity ?? 0}
              min={0}
              max={required}
              onChange={(quantity) => choose(type, quantity)}
              onStep={(quantity) => choose(type, quantity)}
            />
          </Group>
        ))}
        <Group grow>
          <Button color="red" variant="light" onClick={onCancel}>
            Cancelar
          </Button>
          <Button color="green" disabled={!complete} onClick={() => onConfirm(entries)}>
            Confirmar
          </Button>
        </Group>
      </Stack>
    </Modal>
  );
}
