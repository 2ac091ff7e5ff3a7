import { createSlice } from '@reduxjs/toolkit';

export interface EventState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  events: Record<string, unknown>[];
  activeEvent: Record<string, unknown> | null;
  activeEventSession: Record<string, unknown> | null;
  error: string | null;
}

const initialState: EventState = {
  status: 'idle',
  events: [],
  activeEvent: null,
  activeEventSession: null,
  error: null,
};

const eventSlice = createSlice({ name: 'events', initialState, reducers: {} });

export default eventSlice.reducer;
