import { createSlice } from '@reduxjs/toolkit';

export interface SaleModule {
  id: 'ticket' | 'product';
  key: string;
  icon: string;
  name: string;
  title: string;
  category: string;
  route: string;
  description: string;
}

export interface AppInfo {
  app: { version: string };
  os: { name: string | null; version: string; platform: string };
  device: { hasPayment: boolean; hasPrinter: boolean };
}

export interface AppState {
  state: { authReady: boolean; cashierReady: boolean };
  appMode: SaleModule | null;
  info: AppInfo | null;
  updater: Record<string, unknown> | null;
}

const initialState: AppState = {
  state: { authReady: false, cashierReady: false },
  appMode: null,
  info: null,
  updater: null,
};

const appSlice = createSlice({
  name: 'app',
  initialState,
  reducers: {},
});

export default appSlice.reducer;
