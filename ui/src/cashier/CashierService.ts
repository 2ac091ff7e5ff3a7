import { ApiClient } from '../core/api/ApiClient';
import type { CashierRecord } from './cashierTypes';

class CashierServiceImpl {
  async get(): Promise<CashierRecord> {
    const { data } = await ApiClient.get<CashierRecord>('/caixas/saldo');
    return data;
  }
}

export const CashierService = new CashierServiceImpl();
