import { ScrollArea } from '@mantine/core';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { FeedbackPanel, LoadingView } from '../../widgets';
import { ChoiceRow } from '../ChoiceRow';
import { useRefreshKey } from '../useRefreshKey';
import { loadTicketSectors, selectTicketSectors, setTicketSectorActive } from './ticketSlice';

/** Sectors sold on a seat map: this terminal has no seat map, so they are shown, not sold. */
export const SEAT_MAP_TEXT = 'Vendido no mapa de lugares: não disponível neste PDV.';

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
      {data.map((sector) => {
        const seatMap = sector.tem_mapa === 1;
        return (
          <ChoiceRow
            key={sector.id}
            title={sector.nome}
            detail={seatMap ? SEAT_MAP_TEXT : sector.tipo?.descricao}
            detailSize="sm"
            disabled={seatMap}
            onChoose={() => void dispatch(setTicketSectorActive(sector))}
          />
        );
      })}
    </ScrollArea>
  );
}
