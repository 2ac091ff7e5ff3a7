import type { OfflineReserve } from './offlineTypes';
import { isReserveUsable, leftText } from './reserveRules';

/**
 * The connection banner while a usable reserve is in hand: the sale goes on from it.
 * "Sem conexão: vendendo offline. Restam 2 Pista - Inteira." Null when there is none.
 */
export function offlineBannerText(reserve: OfflineReserve | null, nowMs: number): string | null {
  if (!reserve || !isReserveUsable(reserve, nowMs)) return null;
  return `Sem conexão: vendendo offline. Restam ${leftText(reserve)}. PIX, cupons e consultas de clientes ficam indisponíveis até a conexão voltar.`;
}
