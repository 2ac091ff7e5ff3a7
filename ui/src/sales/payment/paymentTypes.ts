import type { EventRecord } from '../../catalog/event/eventTypes';
import type { FieldError } from '../../core/api/ApiError';
import type { CartCoupon, CartItem } from '../cart/cartTypes';
import type { OrderRecord, PaymentTransaction } from '../order/orderTypes';

export type PaymentStatus =
  'idle' | 'ready' | 'loading' | 'waitingReversal' | 'orderCancelError' | 'success' | 'finished';

export type PaymentStep = 'CheckoutScreen' | 'OrderRegisterPage';

/** A failed registration: the service's message (or "Erro inesperado no servidor!") and field errors. */
export interface PaymentErrorRecord {
  message: string;
  errors: FieldError[];
  /** The request went out but no answer came (time-out, connection lost): the order may exist. */
  outcomeUnknown?: boolean;
}

export type PaymentError = string | PaymentErrorRecord;

/** The cart as it was when payment started. */
export interface SaleRecord {
  event: EventRecord;
  /** Always null: the buyer is read from the customer store when the order is registered. */
  customer: null;
  items: CartItem[];
  coupon: CartCoupon | null;
  quantity_items: number;
  amount_items: number;
  amount_discount: number;
  /** Service fee included. */
  amount_total: number;
}

/** One payment option of the operator, offered at checkout. */
export interface PaymentMethod {
  id: string | number;
  name: 'other';
  /** The label shown. */
  title: string;
  /** "creditcard", "debitcard", "pix", "cash"... */
  type: string;
  /** Card fee in percent of the items amount; 0 for none. */
  fee: number;
  page: 'CheckoutScreen';
}

export interface PaymentState {
  status: PaymentStatus;
  step: PaymentStep | null;
  amount_total: number;
  amount_paid: number;
  amount_remaining: number;
  sale: SaleRecord | null;
  transactions: PaymentTransaction[];
  order: OrderRecord | null;
  error: PaymentError | null;
  allowRetryRegisterOrder: boolean;
  requestCustomer: boolean;
  /** Sent with every creation of this sale attempt's order, retries included. */
  idempotencyKey: string | null;
  /**
   * The request id of the registration, refresh or cancellation in flight. An answer counts only
   * while it is still the one awaited: a cleared checkout awaits none.
   */
  pendingRequest: string | null;
  /** The operator chose to sell this cart although an earlier attempt of it is unconfirmed. */
  unconfirmedSeen?: boolean;
}

export interface PaymentAmountTotal {
  method: PaymentMethod | null | undefined;
  /** Always 1. */
  installments: number;
  isPaid: boolean;
}
