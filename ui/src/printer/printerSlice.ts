import { createSlice } from '@reduxjs/toolkit';

export interface PrinterState {
  status: 'idle' | 'ready' | 'error';
  error: string | null;
  printers: Record<string, unknown>[];
  settings: { sectors: { sector: number | string; printer: string }[] } | null;
}

const initialState: PrinterState = { status: 'idle', error: null, printers: [], settings: null };

const printerSlice = createSlice({ name: 'printer', initialState, reducers: {} });

export default printerSlice.reducer;
