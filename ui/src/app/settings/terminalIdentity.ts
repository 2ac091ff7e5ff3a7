import type { UserRecord } from '../../core/session/sessionTypes';

/** The service this terminal sells against, as an administrator compares it across counters. */
export function serviceAddressOf(apiUrl: string): string {
  try {
    const url = new URL(apiUrl);
    return `${url.host}${url.pathname.replace(/\/+$/, '')}`;
  } catch {
    return apiUrl;
  }
}

/** The point of sale the service knows this terminal by (its number is on every ticket). */
export function pointOfSaleOf(user: UserRecord | null | undefined): string {
  const point = user?.pontovenda;
  if (!point || (point.id === undefined && !point.nome)) return '-';
  if (point.id === undefined) return String(point.nome);
  return point.nome ? `${point.nome} (PDV ${point.id})` : `PDV ${point.id}`;
}
