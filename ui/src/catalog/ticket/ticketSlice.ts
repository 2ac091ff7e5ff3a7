import { createAsyncThunk, createSlice } from '@reduxjs/toolkit';
import type { AppDispatch, RootState } from '../../app/store';
import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { sectorAvailabilityKey } from '../../core/storage/storageKeys';
import type { EventRecord, EventSession } from '../event/eventTypes';
import { setEventSessionActive, unsetEventSessionActive } from '../event/eventSlice';
import { createStoreThunk, reportStoreFailure } from '../../app/storeThunk';
import { TicketService } from './TicketService';
import type { Sector, SectorAvailability } from './ticketTypes';

type LoadStatus = 'idle' | 'loading' | 'ready' | 'error';

interface Loadable<T> {
  status: LoadStatus;
  data: T | null;
  error: string | null;
}

export interface TicketState {
  sectors: Loadable<Sector[]>;
  /** `key` names the event, event session and sector the availability is (being) loaded for. */
  tickets: Loadable<SectorAvailability> & { key: string | null };
  sectorActive: Sector | null;
}

const initialState = (): TicketState => ({
  sectors: { status: 'idle', data: null, error: null },
  tickets: { status: 'idle', data: null, error: null, key: null },
  sectorActive: null,
});

function sessionHashFor(event: EventRecord | null, session: EventSession | null): string | null {
  return event?.tem_sessao === 1 ? (session?.hash ?? null) : null;
}

/** Names the availability of a sector under an event and event session. */
export function availabilityKey(
  eventId: unknown,
  sessionHash: string | null,
  sectorId: unknown,
): string {
  return sectorAvailabilityKey(String(eventId), sessionHash, String(sectorId));
}

// Availability answers carry the key they were asked for, so a late answer for a sector (or
// event session) no longer wanted never lands under another one.
const createAvailabilityThunk = createAsyncThunk.withTypes<{
  state: RootState;
  dispatch: AppDispatch;
  rejectValue: string;
  pendingMeta: { key: string };
  fulfilledMeta: { key: string };
  rejectedMeta: { key: string };
}>();

export const loadTicketsBySector = createAvailabilityThunk(
  'ticket/loadTicketsBySector',
  async (
    { sectorId, useCache = true }: { sectorId: number; useCache?: boolean },
    { getState, dispatch, fulfillWithValue, rejectWithValue },
  ) => {
    const { activeEvent, activeEventSession } = getState().event;
    const sessionHash = sessionHashFor(activeEvent, activeEventSession);
    const key = availabilityKey(activeEvent?.id, sessionHash, sectorId);
    try {
      if (!activeEvent?.id) {
        throw new Error('Nenhum evento selecionado para obter os ingressos disponíveis do setor!');
      }
      const data = await TicketService.getTicketList(
        activeEvent.id,
        sectorId,
        sessionHash,
        useCache,
      );
      return fulfillWithValue(data, { key });
    } catch (failure) {
      reportStoreFailure('loadTicketsBySector', failure, dispatch);
      return rejectWithValue(getErrorText(failure), { key });
    }
  },
  {
    getPendingMeta: ({ arg }, { getState }) => {
      const { activeEvent, activeEventSession } = getState().event;
      const sessionHash = sessionHashFor(activeEvent, activeEventSession);
      return { key: availabilityKey(activeEvent?.id, sessionHash, arg.sectorId) };
    },
  },
);

export const refreshTicketsBySector = createAvailabilityThunk(
  'ticket/refreshTicketsBySector',
  async (_arg: void, { getState, dispatch, fulfillWithValue, rejectWithValue }) => {
    const { activeEvent, activeEventSession } = getState().event;
    const sector = getState().ticket.sectorActive;
    const sessionHash = sessionHashFor(activeEvent, activeEventSession);
    const key = availabilityKey(activeEvent?.id, sessionHash, sector?.id);
    try {
      if (!activeEvent?.id) {
        throw new Error(
          'Nenhum evento selecionado para atualizar os ingressos disponíveis do setor!',
        );
      }
      if (!sector?.id) {
        throw new Error('Nenhum setor selecionado para obter os ingressos disponíveis do setor!');
      }
      const data = await TicketService.getTicketList(activeEvent.id, sector.id, sessionHash, false);
      return fulfillWithValue(data, { key });
    } catch (failure) {
      reportStoreFailure('refreshTicketsBySector', failure, dispatch);
      return rejectWithValue(getErrorText(failure), { key });
    }
  },
);

export const setTicketSectorActive = createStoreThunk(
  'ticket/setTicketSectorActive',
  async (sector: Sector, { getState, dispatch, rejectWithValue }) => {
    if (!sector?.id) {
      const text = 'O setor selecionado é inválido!';
      logError('setTicketSectorActive.error: ', text);
      return rejectWithValue(text);
    }
    // Seat-map sectors are not sold here: nothing to load for them.
    if (sector.tem_mapa !== 1) void dispatch(loadTicketsBySector({ sectorId: sector.id }));
    const { activeEvent, activeEventSession } = getState().event;
    if (activeEvent?.tem_sessao === 1) return { ...sector, session: activeEventSession ?? null };
    return sector;
  },
);

export const unsetTicketSectorActive = createStoreThunk(
  'ticket/unsetTicketSectorActive',
  async () => null,
);

export const loadTicketSectors = createStoreThunk(
  'ticket/loadTicketSectors',
  async (
    { useCache = true }: { useCache?: boolean } | undefined = {},
    { getState, dispatch, rejectWithValue },
  ) => {
    try {
      const event = getState().event.activeEvent;
      if (!event?.id) {
        throw new Error('Nenhum evento selecionado para obter os setores disponíveis!');
      }
      const sectors = await TicketService.getSectorList(event.id, useCache);
      if (event.tipo === 'simples' && sectors.length === 1 && event.tem_sessao !== 1) {
        void dispatch(setTicketSectorActive(sectors[0]));
      }
      return sectors;
    } catch (failure) {
      reportStoreFailure('loadTicketSectors', failure, dispatch);
      return rejectWithValue(getErrorText(failure));
    }
  },
);

const ticketSlice = createSlice({
  name: 'ticket',
  initialState,
  reducers: {
    clearTickets: () => initialState(),
  },
  extraReducers: (builder) => {
    builder
      .addCase(loadTicketSectors.pending, (state) => {
        state.sectors.status = 'loading';
        state.tickets.status = 'loading';
      })
      .addCase(loadTicketSectors.fulfilled, (state, { payload }) => {
        state.sectors = { status: 'ready', data: payload, error: null };
      })
      .addCase(loadTicketSectors.rejected, (state, { payload }) => {
        state.sectors.status = 'error';
        state.sectors.error = payload ?? null;
      })
      .addCase(setTicketSectorActive.fulfilled, (state, { payload }) => {
        state.sectorActive = payload;
      })
      .addCase(setTicketSectorActive.rejected, (state, { payload }) => {
        state.tickets.status = 'error';
        state.tickets.error = payload ?? null;
      })
      .addCase(unsetTicketSectorActive.fulfilled, (state) => {
        state.sectorActive = null;
      })
      .addCase(loadTicketsBySector.pending, (state, { meta }) => {
        state.tickets.status = 'loading';
        state.tickets.key = meta.key;
      })
      .addCase(loadTicketsBySector.fulfilled, (state, { payload, meta }) => {
        if (meta.key !== state.tickets.key) return;
        state.tickets = { status: 'ready', data: payload, error: null, key: meta.key };
      })
      .addCase(loadTicketsBySector.rejected, (state, { payload, meta }) => {
        if (meta.key !== state.tickets.key) return;
        state.tickets.status = 'error';
        state.tickets.error = payload ?? null;
      })
      .addCase(refreshTicketsBySector.fulfilled, (state, { payload, meta }) => {
        if (meta.key !== state.tickets.key) return;
        state.tickets = { status: 'ready', data: payload, error: null, key: meta.key };
      })
      // A sector chosen under one event session must not take tickets of another: a new
      // session choice starts from the sector list (the single-sector rule picks it again).
      .addCase(setEventSessionActive.fulfilled, (state) => {
        state.sectorActive = null;
      })
      .addCase(unsetEventSessionActive.fulfilled, (state) => {
        state.sectorActive = null;
      });
  },
});

export const { clearTickets } = ticketSlice.actions;
export default ticketSlice.reducer;

type WithTicket = Pick<RootState, 'ticket' | 'event'>;

const WAITING: Loadable<SectorAvailability> = { status: 'loading', data: null, error: null };

export const selectTicketSectors = (state: WithTicket) => state.ticket.sectors;
export const selectSectorList = (state: WithTicket) => state.ticket.sectors.data;
export const selectTickets = (state: WithTicket) => state.ticket.tickets;
export const selectActiveSector = (state: WithTicket) => state.ticket.sectorActive;

/** The availability of the active sector; "loading" while what is held belongs to another. */
export function selectActiveSectorTickets(state: WithTicket): Loadable<SectorAvailability> {
  const sector = state.ticket.sectorActive;
  const event = state.event.activeEvent;
  if (!sector || !event) return WAITING;
  const wanted = availabilityKey(
    event.id,
    event.tem_sessao === 1 ? (sector.session?.hash ?? null) : null,
    sector.id,
  );
  return state.ticket.tickets.key === wanted ? state.ticket.tickets : WAITING;
}
