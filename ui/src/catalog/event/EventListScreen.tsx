import { ScrollArea, SimpleGrid } from '@mantine/core';
import { useCallback, useEffect } from 'react';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { refreshCashier } from '../../cashier/cashierSlice';
import { FeedbackPanel, LoadingView, showToast, useFirstFocus } from '../../widgets';
import { useRefreshKey } from '../useRefreshKey';
import { EventCard } from './EventCard';
import { loadEvents, selectEventState, setEventActive } from './eventSlice';
import type { EventRecord } from './eventTypes';

export function EventListScreen() {
  const dispatch = useAppDispatch();
  // The list stays on a refused write, with its error, for another try.
  const choose = async (event: EventRecord) => {
    try {
      await dispatch(setEventActive(event)).unwrap();
    } catch (failure) {
      const message = (failure as { message?: string }).message ?? String(failure);
      showToast({ kind: 'error', message });
    }
  };
  const { status, events, error } = useAppSelector(selectEventState);
  const listed = status !== 'loading' && status !== 'error' && events.length > 0;
  const firstEvent = useFirstFocus<HTMLButtonElement>(listed);

  useEffect(() => {
    void dispatch(loadEvents());
  }, [dispatch]);

  useRefreshKey(() => void dispatch(loadEvents({ useCache: false })));

  const retry = useCallback(() => {
    void dispatch(loadEvents({ useCache: false }));
    void dispatch(refreshCashier());
  }, [dispatch]);

  let content;
  if (status === 'loading') {
    content = <LoadingView message="Obtendo eventos..." />;
  } else if (status === 'error') {
    content = (
      <FeedbackPanel
        kind="error"
        title="Ops, não foi possível obter os eventos :("
        error={error}
        buttonLabel="Tentar novamente"
        onButtonClick={retry}
      />
    );
  } else if (events.length === 0) {
    content = (
      <FeedbackPanel
        kind="info"
        title="Nenhum evento disponível :("
        message="Só são exibidos aqui os eventos ativos que tenham disponibilidade para PDV."
        buttonLabel="Atualizar"
        onButtonClick={retry}
      />
    );
  } else {
    content = (
      <ScrollArea h="100%">
        <SimpleGrid cols={{ base: 3, sm: 4, xl: 6 }} spacing="lg">
          {events.map((event, index) => (
            <EventCard
              key={event.id}
              ref={index === 0 ? firstEvent : undefined}
              event={event}
              onChoose={() => void choose(event)}
            />
          ))}
        </SimpleGrid>
      </ScrollArea>
    );
  }

  return (
    <ScreenFrame title="Eventos" description="Selecione o evento que deseja utilizar.">
      {content}
    </ScreenFrame>
  );
}
