import type { JsonValue } from '../../native';

/** Where a reserved unit stands on this terminal. */
export type UnitState = 'reserved' | 'sold' | 'returned';

/** One ticket or voucher of a reserve, with the final code its QR carries. */
export interface ReserveUnit {
  code: string;
  /** What the unit stands for: the same key for every unit of one ticket type or product. */
  itemKey: string;
  name: string;
  /** Reais. */
  value: number;
  state: UnitState;
  /** The printable record as the service sent it (evento, setor, tipoingresso or produto...). */
  record: { [member: string]: JsonValue };
}

/** A reserve of the service's own codes, kept on this terminal for selling offline. */
export interface OfflineReserve {
  id: number;
  eventId: number;
  event: string;
  module: 'ticket' | 'product';
  /** Epoch milliseconds after which nothing may be sold from it. */
  validUntil: number;
  units: ReserveUnit[];
}

/** An item the operator may reserve: a ticket type of a sector (and session), or a product. */
export interface ReservableItem {
  itemKey: string;
  name: string;
  value: number;
  sectorId?: number;
  session?: string | null;
  typeId?: number;
  productId?: number;
}

/** What is left of one item of the reserve. */
export interface ReserveBalance {
  itemKey: string;
  name: string;
  reserved: number;
  left: number;
}
