import { combineReducers, configureStore } from '@reduxjs/toolkit';
import cashier from '../cashier/cashierSlice';
import customer from '../catalog/customer/customerSlice';
import event from '../catalog/event/eventSlice';
import product from '../catalog/product/productSlice';
import ticket from '../catalog/ticket/ticketSlice';
import auth from '../core/auth/authSlice';
import printer from '../printer/printerSlice';
import cart from '../sales/cart/cartSlice';
import order from '../sales/order/orderSlice';
import payment from '../sales/payment/paymentSlice';
import app from './appSlice';
import { createListenerMiddlewareWithListeners } from './listeners';

export const rootReducer = combineReducers({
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
});

export type RootState = ReturnType<typeof rootReducer>;

/** One container per main window; tests build their own from a preloaded state. */
export function setupStore(preloadedState?: Partial<RootState>) {
  const listenerMiddleware = createListenerMiddlewareWithListeners();
  return configureStore({
    reducer: rootReducer,
    preloadedState,
    middleware: (getDefaultMiddleware) =>
      getDefaultMiddleware().prepend(listenerMiddleware.middleware),
  });
}

export type AppStore = ReturnType<typeof setupStore>;
export type AppDispatch = AppStore['dispatch'];
