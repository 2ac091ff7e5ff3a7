import { ApiClient } from '../../core/api/ApiClient';
import { ApiError } from '../../core/api/ApiError';
import { IDEMPOTENCY_HEADER } from '../../core/api/repeatKey';
import type { OrderCancelReason, OrderRecord, OrderRequest } from './orderTypes';

/** The service answers a creation it already made under this key with that same order. */
export { IDEMPOTENCY_HEADER };

export const NO_ORDER_IN_ANSWER_TEXT = 'O servidor respondeu sem o pedido!';

/**
 * A creation answered as a success without an order (no body, `null`, a record without `id`):
 * the service may or may not have made it.
 */
export class OrderAnswerError extends ApiError {
  constructor(answer: string) {
    super(NO_ORDER_IN_ANSWER_TEXT, { errors: [{ field: 'response', message: answer }] });
    this.name = 'OrderAnswerError';
  }
}

/** A success's body, wrapped so that an empty or `null` one reaches the check below. */
interface Answered {
  answered: unknown;
}

function parsedBody(data: unknown): unknown {
  if (typeof data !== 'string') return data;
  try {
    return JSON.parse(data);
  } catch {
    return data;
  }
}

function wrapSuccess(this: unknown, data: unknown, _headers: unknown, status?: number): unknown {
  const body = parsedBody(data);
  return status !== undefined && status >= 200 && status < 300 ? { answered: body } : body;
}

function orderOf({ answered }: Answered): OrderRecord {
  const order = answered as Partial<OrderRecord> | null;
  const hasId =
    order !== null &&
    typeof order === 'object' &&
    !Array.isArray(order) &&
    (typeof order.id === 'number' || (typeof order.id === 'string' && order.id !== ''));
  if (!hasId) {
    const text = answered === undefined || answered === '' ? '(vazio)' : JSON.stringify(answered);
    throw new OrderAnswerError(`Resposta recebida: ${text.slice(0, 200)}`);
  }
  return order as OrderRecord;
}

class OrderServiceImpl {
  /**
   * Creates the order. Never repeated by the client itself: a connection lost after sending
   * leaves the outcome unknown, and only a new sending under the same idempotency key (the
   * operator's retry, or the journal's resolution) asks for it again. A success without an
   * order throws OrderAnswerError.
   */
  async register(request: OrderRequest, idempotencyKey?: string | null): Promise<OrderRecord> {
    const { data } = await ApiClient.post<Answered>('/pedidos', request, {
      headers: idempotencyKey ? { [IDEMPOTENCY_HEADER]: idempotencyKey } : undefined,
      retry: false,
      transformResponse: [wrapSuccess],
    });
    return orderOf(data);
  }

  async get(id: number | string): Promise<OrderRecord> {
    const { data } = await ApiClient.get<OrderRecord>(`/pedidos/${id}`);
    return data;
  }

  /** `reason`: the checkout's reason record, or a refund's reason text. */
  async cancel(id: number | string, reason: OrderCancelReason | string): Promise<void> {
    await ApiClient.patch(`/pedidos/${id}`, { status: 'estornado', motivo: reason });
  }

  /** Members left out are not sent: the order id alone sends an empty object. */
  async registerReprint(
    id: number | string,
    { reason, item }: { reason?: unknown; item?: unknown } = {},
  ): Promise<void> {
    const body: { motivo?: unknown; ingresso?: unknown } = {};
    if (reason !== undefined) body.motivo = reason;
    if (item !== undefined) body.ingresso = item;
    await ApiClient.post(`/pedidos/${id}/reimpressao`, body);
  }
}

export const OrderService = new OrderServiceImpl();
