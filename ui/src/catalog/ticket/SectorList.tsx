import { ScrollArea } from '@mantine/core';
import { useEffect, useRef } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { screenIsFree } from '../../widgets/functionKeys';
import { saleFirstControl } from '../../widgets/saleFocus';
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
  // The first sector open for sale takes the focus when the list shows: arrows or Tab, Enter.
  const list = useRef<HTMLDivElement>(null);
  const firstOnSale = data?.find((sector) => sector.tem_mapa !== 1);
  useEffect(() => {
    if (status === 'ready' && list.current && screenIsFree())
      saleFirstControl(list.current)?.focus();
  }, [status, firstOnSale?.id]);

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
    <ScrollArea h="100%" viewportRef={list}>
      {data.map((sector) => {
        const seatMap = sector.tem_mapa === 1;
        return (
          <ChoiceRow
            key={sector.id}
            marked={sector === firstOnSale}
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
