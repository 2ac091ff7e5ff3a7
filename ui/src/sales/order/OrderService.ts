import { ApiClient } from '../../core/api/ApiClient';

/** The service answers a creation it already made under this key with that same order. */
export const IDEMPOTENCY_HEADER = 'Idempotency-Key';
import type { OrderCancelReason, OrderRecord, OrderRequest } from './orderTypes';

class OrderServiceImpl {
  /**
   * Creates the order. Never repeated by the client itself: a connection lost after sending
   * leaves the outcome unknown, and only the operator's retry, under the same idempotency key,
   * sends it again.
   */
  async register(request: OrderRequest, idempotencyKey?: string | null): Promise<OrderRecord> {
    const { data } = await ApiClient.post<OrderRecord>('/pedidos', request, {
      headers: idempotencyKey ? { [IDEMPOTENCY_HEADER]: idempotencyKey } : undefined,
      'axios-retry': { retries: 0 },
    });
    return data;
  }

  async get(id: number | string): Promise<OrderRecord> {
    const { data } = await ApiClient.get<OrderRecord>(`/pedidos/${id}`);
    return data;
  }

  async cancel(id: number | string, reason: OrderCancelReason): Promise<void> {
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
