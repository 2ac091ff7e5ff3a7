import { ApiClient } from '../core/api/ApiClient';
import type { CashCount, CashierRecord } from './cashierTypes';

/** The cash register of this point of sale at the ticketing service; amounts in reais. */
class CashierServiceImpl {
  async get(): Promise<CashierRecord> {
    const { data } = await ApiClient.get<CashierRecord>('/caixas/saldo');
    return data;
  }

  /** The register with its statement entries and the service charge collected. */
  async getBalance(): Promise<CashierRecord> {
    const { data } = await ApiClient.get<CashierRecord>('/caixas/extrato');
    return data;
  }

  /** Without an amount the body carries none and the service decides. */
  async open(amount?: number | null): Promise<CashierRecord> {
    const { data } = await ApiClient.post<CashierRecord>('/caixas', { valor: amount ?? undefined });
    return data;
  }

  async addCash(amount?: number | null): Promise<CashierRecord> {
    const { data } = await ApiClient.post<CashierRecord>('/caixas/reforco', {
      valor: amount ?? undefined,
    });
    return data;
  }

  async withdrawCash(amount?: number | null): Promise<CashierRecord> {
    const { data } = await ApiClient.post<CashierRecord>('/caixas/sangria', {
      valor: amount ?? undefined,
    });
    return data;
  }

  /**
   * Closes the register; with a count, the cash counted in the drawer and why it differs from
   * the register's (members a service that does not know them ignores).
   */
  async close(count?: CashCount | null): Promise<CashierRecord> {
    const { data } = await ApiClient.put<CashierRecord>('/caixas', {
      status: 'fechado',
      ...(count
        ? {
            valor_contado: count.counted,
            ...(count.justification ? { justificativa: count.justification } : {}),
          }
        : {}),
    });
    return data;
  }
}

export const CashierService = new CashierServiceImpl();
