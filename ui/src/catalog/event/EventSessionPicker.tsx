import { ScrollArea, Stack } from '@mantine/core';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { FeedbackPanel, LoadingView } from '../../widgets';
import { ChoiceRow } from '../ChoiceRow';
import {
  loadEvents,
  selectEventState,
  setEventSessionActive,
  upcomingEventSessions,
} from './eventSlice';
import type { EventSession } from './eventTypes';

/** "SEXTA - 12/07" from the weekday and date of a session; a missing part is left out. */
export function sessionDayText(session: EventSession): string {
  const day = String(session.dia ?? '')
    .split('-')[0]
    .toUpperCase();
  const date = String(session.data ?? '').slice(0, 5);
  return [day, date].filter(Boolean).join(' - ');
}

export function sessionTimeText(session: EventSession): string {
  return String(session.hora_inicio ?? '').replace(':', 'h');
}

export function EventSessionPicker() {
  const dispatch = useAppDispatch();
  const { status, error, activeEvent } = useAppSelector(selectEventState);
  const sessions = upcomingEventSessions(activeEvent);
  const reload = () => void dispatch(loadEvents({ useCache: false }));

  if (status === 'loading') {
    return <LoadingView kind="ticket" message="Obtendo as sessões do evento..." />;
  }
  if (status === 'error') {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, não foi possível obter as sessões do evento :("
        error={error}
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  if (sessions.length === 0) {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, nenhuma sessão disponível :("
        message="Não há sessões disponíveis para o evento ou os ingressos estão esgotados."
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  return (
    <ScrollArea h="100%">
      <Stack gap={0}>
        {sessions.map((session) => (
          <ChoiceRow
            key={session.hash}
            title={sessionDayText(session)}
            detail={sessionTimeText(session)}
            onChoose={() => void dispatch(setEventSessionActive(session))}
          />
        ))}
      </Stack>
    </ScrollArea>
  );
}
