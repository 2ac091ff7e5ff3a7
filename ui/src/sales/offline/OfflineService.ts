import { ApiClient } from '../../core/api/ApiClient';
import { isApiError } from '../../core/api/ApiError';
import type { JsonValue } from '../../native';
import type { OfflineReserve, ReserveUnit, UnitState } from './offlineTypes';
import { productItemKey, ticketItemKey } from './reserveRules';

export const OFFLINE_UNAVAILABLE_TEXT =
  'Vendas offline não estão disponíveis neste servidor. O PDV continua vendendo online.';

/** The service does not know offline reserves (it answered 404 or 405). */
export class OfflineUnavailable extends Error {
  constructor() {
    super(OFFLINE_UNAVAILABLE_TEXT);
    this.name = 'OfflineUnavailable';
  }
}

type Json = { [member: string]: JsonValue };

const SERVICE_STATES: Record<string, UnitState> = {
  reservado: 'reserved',
  vendido: 'sold',
  devolvido: 'returned',
};

const asRecord = (value: unknown): Json =>
  value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Json) : {};

function unitOf(raw: unknown): ReserveUnit {
  const record = { ...asRecord(raw) };
  const situacao = String(record.situacao ?? 'reservado');
  delete record.situacao;
  delete record.pedido;
  const sector = asRecord(record.setor);
  const type = asRecord(record.tipoingresso);
  const product = asRecord(record.produto);
  const session = asRecord(record.sessao);
  const isProduct = record.produto !== undefined;
  return {
    code: String(record.codigo ?? ''),
    itemKey: isProduct
      ? productItemKey(Number(product.id))
      : ticketItemKey(
          Number(sector.id),
          typeof session.hash === 'string' ? session.hash : null,
          Number(type.id),
        ),
    name: String(isProduct ? product.nome : `${String(sector.nome)} - ${String(type.nome)}`),
    value: Number(record.valor ?? 0),
    state: SERVICE_STATES[situacao] ?? 'reserved',
    record,
  };
}

/** The reserve as the service answered it, in the terminal's terms. */
export function reserveOf(answer: unknown): OfflineReserve {
  const body = asRecord(answer);
  const tickets = Array.isArray(body.ticketList) ? body.ticketList : null;
  const units = (tickets ?? (Array.isArray(body.voucherList) ? body.voucherList : [])).map(unitOf);
  const validUntil = Date.parse(String(body.validade ?? ''));
  if (typeof body.id !== 'number' || Number.isNaN(validUntil) || units.some((u) => !u.code))
    throw new Error('O servidor respondeu a reserva sem seus códigos!');
  return {
    id: body.id,
    eventId: Number(asRecord(body.evento).id),
    event: String(asRecord(body.evento).titulo ?? ''),
    module: tickets ? 'ticket' : 'product',
    validUntil,
    units,
  };
}

/** A 404 or 405: the service has no offline reserves. */
function isUnknownRequest(failure: unknown): boolean {
  return (
    isApiError(failure) &&
    (failure.code === 'not_found' || failure.message === 'Método http inválido.')
  );
}

class OfflineServiceImpl {
  /** Takes units from online sale for this counter; `body` holds the order request's lines. */
  async reserve(eventId: number, body: Record<string, unknown>): Promise<OfflineReserve> {
    try {
      const { data } = await ApiClient.post<unknown>(`/eventos/${eventId}/reservas-offline`, body);
      return reserveOf(data);
    } catch (failure) {
      if (isUnknownRequest(failure)) throw new OfflineUnavailable();
      throw failure;
    }
  }

  /** Asks the service for the reserve: answered or not, the connection state follows. */
  async probe(reserveId: number): Promise<void> {
    await ApiClient.get<unknown>(`/reservas-offline/${reserveId}`);
  }

  /** Gives unsold codes back to online sale; the reserve as the service then has it. */
  async giveBack(reserveId: number, codes: string[]): Promise<OfflineReserve> {
    const { data } = await ApiClient.post<unknown>(`/reservas-offline/${reserveId}/devolucao`, {
      codigos: codes,
    });
    return reserveOf(data);
  }
}

export const OfflineService = new OfflineServiceImpl();
