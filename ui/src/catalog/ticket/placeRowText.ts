import { formatMoney } from '../../core/format/formatMoney';
import type { Place, Sector, TicketType } from './ticketTypes';

function countPart(sector: Sector, q: number): string {
  const kind = sector.tipo?.nome;
  if (kind === 'cadeira') return '';
  if (kind === 'mesa' && sector.tipo_venda !== 'pacote') {
    if (q === 0) return 'Indisponível';
    return `${q} ${q === 1 ? 'lugar disponível' : 'lugares disponíveis'}`;
  }
  return `${q} lugares`;
}

/** Areas and whole tables show the price of all their tickets. */
function pricePart(sector: Sector, q: number, types: TicketType[]): string | null {
  const kind = sector.tipo?.nome;
  const wholePlace = kind === 'area' || (kind === 'mesa' && sector.tipo_venda === 'pacote');
  if (!wholePlace) return null;
  return q === 0 ? 'Indisponível' : formatMoney((types[0]?.valor ?? 0) * q);
}

/** The small line under a place's name: free seats and, for whole places, their price. */
export function placeRowText(sector: Sector, place: Place, types: TicketType[]): string {
  // A place the service sent without its count has no free seat to offer.
  const q = Number(place.quantidade_lugar) || 0;
  const price = pricePart(sector, q, types);
  const count = countPart(sector, q);
  return price === null ? count : `${count} - ${price}`;
}
