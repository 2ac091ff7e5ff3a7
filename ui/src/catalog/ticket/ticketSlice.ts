import { createSlice } from '@reduxjs/toolkit';

interface Loadable<T> {
  status: 'idle' | 'loading' | 'ready' | 'error';
  data: T | null;
  error: string | null;
}

export interface TicketState {
  sectors: Loadable<Record<string, unknown>[]>;
  tickets: Loadable<Record<string, unknown>>;
  sectorActive: Record<string, unknown> | null;
}

const initialState: TicketState = {
  sectors: { status: 'idle', data: null, error: null },
  tickets: { status: 'idle', data: null, error: null },
  sectorActive: null,
};

const ticketSlice = createSlice({ name: 'ticket', initialState, reducers: {} });

export default ticketSlice.reducer;
