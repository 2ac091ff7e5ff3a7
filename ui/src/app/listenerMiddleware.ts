import type { TypedStartListening } from '@reduxjs/toolkit';
import type { AppDispatch, RootState } from './store';

/** The typed `startListening` handed to each listener's register function. */
export type AppStartListening = TypedStartListening<RootState, AppDispatch>;
