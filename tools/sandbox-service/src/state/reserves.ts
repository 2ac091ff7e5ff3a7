// Offline reserves: units taken from online sale in advance, each with the final code its QR
// carries, sold at the counter while the network is down and registered later.
import type { Hold } from './types.ts';

export type UnitState = 'reservado' | 'vendido' | 'devolvido';

/** One ticket or voucher of a reserve, as printed, plus where it stands. */
export interface ReserveUnit {
  /** The printable item (id, codigo, valor, evento, setor/tipoingresso or produto, sessao). */
  item: Record<string, unknown> & { codigo: string };
  /** The availability counter or product stock the unit was taken from. */
  hold: Hold;
  /** Sector, session and ticket type (or product) the unit stands for. */
  lineKey: string;
  situacao: UnitState;
  pedido: number | null;
}

export interface OfflineReserve {
  id: number;
  account: string;
  eventId: number;
  eventTitle: string;
  listName: 'ticketList' | 'voucherList';
  createdAt: Date;
  validUntil: Date;
  /** When its unsold units went back to online sale by themselves, past validUntil. */
  expiredAt: Date | null;
  units: ReserveUnit[];
}

/** Every reserve made since the last reset, by id. */
export class ReserveBook {
  readonly byId = new Map<number, OfflineReserve>();
  private m_nextId = 1;

  nextId(): number {
    return this.m_nextId++;
  }

  /** The account's reserve, or undefined: other points of sale's reserves do not exist for it. */
  of(account: string, id: number): OfflineReserve | undefined {
    const reserve = this.byId.get(id);
    return reserve && reserve.account === account ? reserve : undefined;
  }
}

export const isExpired = (reserve: OfflineReserve, now: Date): boolean =>
  now.getTime() >= reserve.validUntil.getTime();

/** The units still held for the counter. */
export const reservedUnits = (reserve: OfflineReserve): ReserveUnit[] =>
  reserve.units.filter((u) => u.situacao === 'reservado');

/** "ativa", "expirada" (its unsold units went back by themselves) or "encerrada" (none left). */
export function reserveStatus(reserve: OfflineReserve): string {
  if (reserve.expiredAt !== null) return 'expirada';
  return reservedUnits(reserve).length === 0 ? 'encerrada' : 'ativa';
}
