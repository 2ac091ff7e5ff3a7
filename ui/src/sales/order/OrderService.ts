import { ApiClient } from '../../core/api/ApiClient';
import type { OrderCancelReason, OrderRecord, OrderRequest } from './orderTypes';

class OrderServiceImpl {
  async register(request: OrderRequest): Promise<OrderRecord> {
    const { data } = await ApiClient.post<OrderRecord>('/pedidos', request);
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
