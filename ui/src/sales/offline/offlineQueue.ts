import { getErrorText } from '../../core/api/errorText';
import { invoke, type JsonValue } from '../../native';
import { OrderService } from '../order/OrderService';
import type { OrderRequest } from '../order/orderTypes';
import { isRefusal } from '../order/registrationOutcome';

type Entry = { [member: string]: JsonValue };

/** An offline sale as the ledger keeps it until the service has registered it. */
export interface QueuedSale {
  key: string;
  time: number;
  request: OrderRequest;
  offline: Entry;
}

const isRecord = (value: JsonValue | undefined): value is Entry =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

/** The offline sales not sent yet, oldest first; a refused one stays for the operator. */
export function queuedSalesOf(entries: readonly JsonValue[]): QueuedSale[] {
  return entries
    .filter(isRecord)
    .filter((e) => isRecord(e.offline) && e.offline.sentAt == null && e.status !== 'refused')
    .filter((e) => typeof e.key === 'string' && isRecord(e.request))
    .map((e) => ({
      key: e.key as string,
      time: Number(e.time ?? 0),
      request: e.request as unknown as OrderRequest,
      offline: e.offline as Entry,
    }))
    .sort((a, b) => a.time - b.time);
}

export const refusedOfflineCount = (entries: readonly JsonValue[]): number =>
  entries.filter(isRecord).filter((e) => isRecord(e.offline) && e.status === 'refused').length;

export interface QueueReport {
  toSend: number;
  refused: number;
}

/**
 * Sends every queued offline sale, oldest first, each under its own key, and records the answer:
 * the order registered, or the service's refusal. Stops at the first sale the service did not
 * answer (no connection, a lost answer): it goes again, under the same key, next time.
 */
export async function sendQueuedSales(account: string): Promise<QueueReport> {
  const queue = queuedSalesOf(await invoke('ledger_open', { account }));
  for (const sale of queue) {
    try {
      const order = await OrderService.register(sale.request, sale.key);
      await invoke('ledger_record', {
        account,
        entry: {
          key: sale.key,
          id: order.id,
          numero: order.numero,
          request: null,
          offline: { ...sale.offline, sentAt: Date.now() },
        },
      });
    } catch (failure) {
      if (!isRefusal(failure)) break;
      await invoke('ledger_record', {
        account,
        entry: { key: sale.key, status: 'refused', refusal: getErrorText(failure) },
      });
    }
  }
  const open = await invoke('ledger_open', { account });
  return { toSend: queuedSalesOf(open).length, refused: refusedOfflineCount(open) };
}
