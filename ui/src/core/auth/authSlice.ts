import { createSlice } from '@reduxjs/toolkit';

export interface AuthState {
  status: 'idle' | 'ready' | 'loading' | 'logged' | 'error';
  user: Record<string, unknown> | null;
  error: string | null;
}

const initialState: AuthState = { status: 'idle', user: null, error: null };

const authSlice = createSlice({ name: 'auth', initialState, reducers: {} });

export default authSlice.reducer;
