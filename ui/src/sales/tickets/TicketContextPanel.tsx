import { Button, Card, Group, SimpleGrid, Stack, Text } from '@mantine/core';
import { IconCalendarEvent, IconInfoCircle, IconRepeat } from '@tabler/icons-react';
import type { ReactNode } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import {
  selectActiveEvent,
  selectActiveEventSession,
  unsetEventActive,
  unsetEventSessionActive,
} from '../../catalog/event/eventSlice';
import { selectActiveSector, unsetTicketSectorActive } from '../../catalog/ticket/ticketSlice';
import { eventDateLine } from './contextTexts';

function ContextBox({
  title,
  icon,
  detail,
  action,
  onAction,
  label,
}: {
  title: string;
  icon: ReactNode;
  detail: string;
  action: string;
  onAction: () => void;
  label: string;
}) {
  return (
    <Card withBorder radius="md" padding="sm" aria-label={label}>
      <Group justify="space-between" wrap="nowrap" gap="sm">
        <Stack gap={2} style={{ minWidth: 0 }}>
          <Text fw={700} size="lg" truncate>
            {title}
          </Text>
          <Group gap={6} wrap="nowrap">
            {icon}
            <Text size="sm" c="dimmed" truncate>
              {detail}
            </Text>
          </Group>
        </Stack>
        <Button
          variant="light"
          size="lg"
          px="sm"
          leftSection={<IconRepeat size={20} />}
          onClick={onAction}
          style={{ flexShrink: 0 }}
        >
          {action}
        </Button>
      </Group>
    </Card>
  );
}

/** The event (and session) and the sector the operator is selling, each with its way back. */
export function TicketContextPanel() {
  const dispatch = useAppDispatch();
  const event = useAppSelector(selectActiveEvent);
  const session = useAppSelector(selectActiveEventSession);
  const sector = useAppSelector(selectActiveSector);
  if (!event) return null;
  return (
    <SimpleGrid cols={{ base: 1, xl: 2 }} spacing="xs">
      <ContextBox
        label="Evento"
        title={event.titulo}
        icon={<IconCalendarEvent size={18} />}
        detail={eventDateLine(event, session)}
        action={session ? 'Trocar sessão' : 'Trocar evento'}
        onAction={() => void dispatch(session ? unsetEventSessionActive() : unsetEventActive())}
      />
      {sector && (
        <ContextBox
          label="Setor"
          title={sector.nome}
          icon={<IconInfoCircle size={18} />}
          detail={sector.tipo?.descricao || 'Descrição do setor não informada!'}
          action="Trocar setor"
          onAction={() => void dispatch(unsetTicketSectorActive())}
        />
      )}
    </SimpleGrid>
  );
}
