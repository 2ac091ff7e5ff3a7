import { createSlice } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { Cache, CacheService } from '../../core/storage/Cache';
import { STORAGE_KEY_EVENT_SESSION } from '../../core/storage/storageKeys';
import { createStoreThunk, errorTextForm, reportStoreFailure } from '../../app/storeThunk';
import { EventService } from './EventService';
import type { EventRecord, EventSession } from './eventTypes';

export interface EventState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  events: EventRecord[];
  activeEvent: EventRecord | null;
  activeEventSession: EventSession | null;
  error: string | null;
}

const initialState: EventState = {
  status: 'idle',
  events: [],
  activeEvent: null,
  activeEventSession: null,
  error: null,
};

export const EVENT_SAVE_FAILED_TEXT =
  'Não foi possível guardar o evento escolhido no computador. Verifique o espaço em disco e tente novamente.';

/** Chooses the event once the host remembered it; a refused write leaves the choice to redo. */
export const setEventActive = createStoreThunk(
  'events/setEventActive',
  async (event: EventRecord) => {
    const saved = await Cache.set(
      STORAGE_KEY_EVENT_SESSION,
      event.id ?? null,
      CacheService.EXPIRES_IN_1_DAY,
    );
    if (!saved) throw new Error(EVENT_SAVE_FAILED_TEXT);
    return event;
  },
);

export const unsetEventActive = createStoreThunk('events/unsetEventActive', async () => {
  await Cache.remove(STORAGE_KEY_EVENT_SESSION);
  return null;
});

export const setEventSessionActive = createStoreThunk(
  'events/setEventSessionActive',
  async (session: EventSession) => session,
);

export const unsetEventSessionActive = createStoreThunk(
  'events/unsetEventSessionActive',
  async () => null,
);

export const loadEvents = createStoreThunk(
  'events/loadEvents',
  async (
    { useCache = true }: { useCache?: boolean } | undefined = {},
    { getState, dispatch, rejectWithValue },
  ) => {
    try {
      const events = await EventService.getList({ useCache });
      const rememberedId = await Cache.get(STORAGE_KEY_EVENT_SESSION);
      if (rememberedId !== null) {
        const remembered = events.find((event) => event.id === rememberedId);
        const active = getState().event.activeEvent;
        // The active record stays as chosen: its sessions are not replaced by the fresh list.
        if (remembered && active?.id !== remembered.id) void dispatch(setEventActive(remembered));
      }
      return events;
    } catch (failure) {
      reportStoreFailure('loadEvents', failure, dispatch);
      return rejectWithValue(errorTextForm(failure));
    }
  },
);

const eventSlice = createSlice({
  name: 'events',
  initialState,
  reducers: {},
  extraReducers: (builder) => {
    builder
      .addCase(loadEvents.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(loadEvents.fulfilled, (state, { payload }) => {
        state.events = payload;
        state.status = 'ready';
        state.error = null;
      })
      .addCase(loadEvents.rejected, (state, { payload }) => {
        state.status = 'error';
        state.error = payload || 'Erro inesperado ao obter os eventos!';
      })
      .addCase(setEventActive.fulfilled, (state, { payload }) => {
        state.activeEvent = payload;
        state.activeEventSession = null;
      })
      .addCase(unsetEventActive.fulfilled, (state) => {
        state.activeEvent = null;
        state.activeEventSession = null;
      })
      .addCase(setEventSessionActive.fulfilled, (state, { payload }) => {
        state.activeEventSession = payload;
      })
      .addCase(unsetEventSessionActive.fulfilled, (state) => {
        state.activeEventSession = null;
      });
  },
});

export default eventSlice.reducer;

type WithEvent = Pick<RootState, 'event'>;

export const selectEventState = (state: WithEvent) => state.event;
export const selectEventStatus = (state: WithEvent) => state.event.status;
export const selectEventError = (state: WithEvent) => state.event.error;
export const selectEvents = (state: WithEvent) => state.event.events;
export const selectActiveEvent = (state: WithEvent) => state.event.activeEvent;
export const selectActiveEventSession = (state: WithEvent) => state.event.activeEventSession;
export const selectCardFee = (state: WithEvent) => state.event.activeEvent?.taxacartao ?? null;

/** Sessions of the event that start at or after `nowSeconds` (whole seconds), in list order. */
export function upcomingEventSessions(
  event: EventRecord | null,
  nowSeconds = Math.floor(Date.now() / 1000),
): EventSession[] {
  if (!event?.sessaoList) return [];
  return event.sessaoList.filter(
    (session) => parseInt(String(session.timestamp), 10) >= nowSeconds,
  );
}

/** Not memoised: the answer moves with the clock. */
export const selectUpcomingEventSessions = (state: WithEvent) =>
  upcomingEventSessions(state.event.activeEvent);

/** An only "unico" event is fixed: the operator cannot leave it. */
export function mayChangeEvent(events: EventRecord[], activeEvent: EventRecord | null): boolean {
  return events.length > 1 || !activeEvent || activeEvent.tipo !== 'unico';
}

export const selectMayChangeEvent = (state: WithEvent) =>
  mayChangeEvent(state.event.events, state.event.activeEvent);
