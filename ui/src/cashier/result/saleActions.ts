// Stand-ins until the order and payment stores export these operations.
import { createAction } from '@reduxjs/toolkit';
import type { OrderRecord as Order } from './orderRecord';

export type OrderRecord = Order;
export const registerReprintOrder = createAction<{ id: number }>('order/registerReprintOrder');
export const clearCheckout = createAction('payment/clearCheckout');
