import { combineReducers, configureStore, type UnknownAction } from '@reduxjs/toolkit';
import cashier from '../cashier/cashierSlice';
import customer from '../catalog/customer/customerSlice';
import event from '../catalog/event/eventSlice';
import product from '../catalog/product/productSlice';
import ticket from '../catalog/ticket/ticketSlice';
import auth from '../core/auth/authSlice';
import printer from '../printer/printerSlice';
import cart from '../sales/cart/cartSlice';
import cardChoice from '../sales/checkout/cardChoiceSlice';
import journal from '../sales/journal/journalSlice';
import offline from '../sales/offline/offlineSlice';
import order from '../sales/order/orderSlice';
import payment from '../sales/payment/paymentSlice';
import app from './appSlice';
import { dispatchTimingMiddleware } from './dispatchTimings';
import { createListenerMiddlewareWithListeners } from './listeners';
import { ACCOUNT_STORES, accountDataCleared } from './listeners/accountData';

const combinedReducer = combineReducers({
  app,
  auth,
  printer,
  event,
  product,
  cart,
  payment,
  order,
  customer,
  ticket,
  cashier,
  journal,
  cardChoice,
  offline,
});

export type RootState = ReturnType<typeof combinedReducer>;

type ContainerState = Parameters<typeof combinedReducer>[0];

/** The stores, plus one rule: a change of account puts that account's stores back to empty. */
export function rootReducer(state: ContainerState, action: UnknownAction): RootState {
  if (state && accountDataCleared.match(action)) {
    const emptied: Record<string, undefined> = {};
    for (const name of ACCOUNT_STORES) emptied[name] = undefined;
    return combinedReducer({ ...state, ...emptied }, action);
  }
  return combinedReducer(state, action);
}

/** One container per main window; tests build their own from a preloaded state. */
export function setupStore(preloadedState?: Partial<RootState>) {
  const listenerMiddleware = createListenerMiddlewareWithListeners();
  return configureStore({
    reducer: rootReducer,
    preloadedState,
    middleware: (getDefaultMiddleware) =>
      getDefaultMiddleware().prepend(dispatchTimingMiddleware, listenerMiddleware.middleware),
  });
}

export type AppStore = ReturnType<typeof setupStore>;
export type AppDispatch = AppStore['dispatch'];
