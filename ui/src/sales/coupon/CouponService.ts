import { ApiClient } from '../../core/api/ApiClient';
import type { CouponRecord } from '../cart/cartTypes';

export const COUPON_FORMAT_MESSAGE = 'O formato do código do cupom é inválido!';

class CouponServiceImpl {
  /** The event's coupon with that code; the service keeps codes in lower case. */
  async get(eventId: number, code: unknown): Promise<CouponRecord> {
    if (typeof code !== 'string') throw new Error(COUPON_FORMAT_MESSAGE);
    const path = `/eventos/${eventId}/cupons/${encodeURIComponent(code.toLowerCase())}`;
    const { data } = await ApiClient.get<CouponRecord>(path);
    return data;
  }
}

export const CouponService = new CouponServiceImpl();
