import type { EventSession } from '../event/eventTypes';

export interface SectorKind {
  /** "area", "mesa", "cadeira" or another kind sold by ticket type alone. */
  nome: string;
  descricao?: string | null;
}

export interface Sector {
  id: number;
  nome: string;
  tipo: SectorKind;
  /** For tables: "lugar" (seat by seat) or "pacote" (the whole table). */
  tipo_venda?: string | null;
  tem_mapa?: number;
  /** The event session active when the sector was chosen, under events with sessions. */
  session?: EventSession | null;
  [member: string]: unknown;
}

export interface TicketType {
  id: number;
  nome: string;
  valor: number;
  [member: string]: unknown;
}

export interface Place {
  id: number;
  nome: string;
  quantidade_lugar: number;
  [member: string]: unknown;
}

export interface SectorAvailability {
  tipoingressoList?: TicketType[];
  areaList?: Place[];
  mesaList?: Place[];
  cadeiraList?: Place[];
  quantidade_lugar?: number;
  [member: string]: unknown;
}

export const PLACE_SECTOR_KINDS = ['area', 'mesa', 'cadeira'] as const;

export function isPlaceSector(sector: Sector | null | undefined): boolean {
  return (PLACE_SECTOR_KINDS as readonly string[]).includes(sector?.tipo?.nome ?? '');
}

/** The places of the sector: the first list present of areas, tables, chairs. */
export function placesOf(availability: SectorAvailability | null | undefined): Place[] {
  return availability?.areaList ?? availability?.mesaList ?? availability?.cadeiraList ?? [];
}
