import { ApiClient } from '../../core/api/ApiClient';
import { OrderService } from '../order/OrderService';
import type { OrderRecord } from '../order/orderTypes';

/** The service's answer to a refund of some of an order's items. */
export interface PartialRefundAnswer {
  valor_estornado?: number;
  pedido?: OrderRecord;
}

/** Refunds at the ticketing service: the whole order, or some of its tickets or vouchers. */
class RefundServiceImpl {
  /** The whole order, through the order cancellation request. */
  async refundWhole(orderId: number | string, reason: string): Promise<void> {
    await OrderService.cancel(orderId, reason);
  }

  /** Some items by their codes; answers what the service paid back, when it says. */
  async refundItems(
    orderId: number | string,
    codes: readonly string[],
    reason: string,
  ): Promise<PartialRefundAnswer> {
    const { data } = await ApiClient.post<PartialRefundAnswer>(`/pedidos/${orderId}/estorno`, {
      itens: codes,
      motivo: reason,
    });
    return data ?? {};
  }
}

export const RefundService = new RefundServiceImpl();
