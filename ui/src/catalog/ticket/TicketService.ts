import { ApiClient } from '../../core/api/ApiClient';
import { Cache, CacheService } from '../../core/storage/Cache';
import { sectorAvailabilityKey, sectorListKey } from '../../core/storage/storageKeys';
import type { JsonValue } from '../../native';
import type { Sector, SectorAvailability } from './ticketTypes';

const isId = (value: unknown): value is number => typeof value === 'number' && !Number.isNaN(value);

class TicketServiceImpl {
  async getSectorList(eventId: unknown, useCache = true): Promise<Sector[]> {
    if (!isId(eventId)) throw new Error('Evento não identificado para obter os setores!');
    const key = sectorListKey(eventId);
    if (useCache) {
      const cached = await Cache.get(key);
      if (cached !== null) return cached as unknown as Sector[];
    }
    const { data } = await ApiClient.get<Sector[] | null>(`/eventos/${eventId}/ingressos/setores`);
    if (Array.isArray(data) && data.length > 0) {
      await Cache.set(key, data as unknown as JsonValue, CacheService.EXPIRES_IN_1_HOUR);
    }
    return Array.isArray(data) ? data : [];
  }

  async getTicketList(
    eventId: unknown,
    sectorId: unknown,
    sessionId: string | null,
    useCache = true,
  ): Promise<SectorAvailability> {
    if (!isId(eventId)) throw new Error('Evento não identificado para obter os ingressos!');
    if (!isId(sectorId)) throw new Error('Setor não identificado para obter os ingressos!');
    const key = sectorAvailabilityKey(eventId, sessionId, sectorId);
    if (useCache) {
      const cached = await Cache.get(key);
      if (cached !== null) return cached as unknown as SectorAvailability;
    }
    const { data } = await ApiClient.get<SectorAvailability | null>(
      `/eventos/${eventId}/ingressos/setores/${sectorId}`,
      sessionId ? { params: { sessao: sessionId } } : undefined,
    );
    if (data) {
      await Cache.set(key, data as unknown as JsonValue, CacheService.EXPIRES_IN_5_MINUTES);
    }
    return data ?? {};
  }
}

export const TicketService = new TicketServiceImpl();
