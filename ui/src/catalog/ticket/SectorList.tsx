import { Divider, Group, ScrollArea, Stack, Text, UnstyledButton } from '@mantine/core';
import { IconChevronRight } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { FeedbackPanel, LoadingView } from '../../widgets';
import { useRefreshKey } from '../useRefreshKey';
import { loadTicketSectors, selectTicketSectors, setTicketSectorActive } from './ticketSlice';

export function SectorList() {
  const dispatch = useAppDispatch();
  const { status, data, error } = useAppSelector(selectTicketSectors);
  const reload = () => void dispatch(loadTicketSectors({ useCache: false }));
  useRefreshKey(reload);

  if (status === 'loading') return <LoadingView kind="ticket" message="Obtendo setores..." />;
  if (status === 'error') {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, não foi possível obter os setores :("
        error={error}
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  if (!data || data.length === 0) {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, nenhum setor disponível :("
        message="Não há setores disponíveis para o evento ou os ingressos estão esgotados."
        buttonLabel="Atualizar"
        onButtonClick={reload}
      />
    );
  }
  return (
    <ScrollArea h="100%">
      {data.map((sector) => (
        <div key={sector.id}>
          <UnstyledButton
            w="100%"
            py="sm"
            onClick={() => void dispatch(setTicketSectorActive(sector))}
          >
            <Group justify="space-between" wrap="nowrap">
              <Stack gap={0}>
                <Text size="xl" fw={700}>
                  {sector.nome}
                </Text>
                {sector.tipo?.descricao && (
                  <Text size="sm" c="dimmed">
                    {sector.tipo.descricao}
                  </Text>
                )}
              </Stack>
              <IconChevronRight />
            </Group>
          </UnstyledButton>
          <Divider />
        </div>
      ))}
    </ScrollArea>
  );
}
