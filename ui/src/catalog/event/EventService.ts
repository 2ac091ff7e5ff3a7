import { ApiClient } from '../../core/api/ApiClient';
import { getErrorText } from '../../core/api/errorText';
import { Cache, CacheService } from '../../core/storage/Cache';
import { STORAGE_KEY_EVENTS } from '../../core/storage/storageKeys';
import type { JsonValue } from '../../native';
import { failureCode } from '../../app/storeThunk';
import type { EventRecord } from './eventTypes';

/** A failed event request: the shown text as message, the error kind as code. */
export class EventServiceFailure extends Error {
  constructor(
    message: string,
    readonly code?: string,
  ) {
    super(message);
    this.name = 'Error';
  }
}

class EventServiceImpl {
  async getList({ useCache = true }: { useCache?: boolean } = {}): Promise<EventRecord[]> {
    if (useCache) {
      const cached = await Cache.get(STORAGE_KEY_EVENTS);
      if (cached !== null) return cached as unknown as EventRecord[];
    }
    try {
      const { data } = await ApiClient.get<EventRecord[] | null>('/eventos', {
        params: { tipo: 'todos' },
      });
      // An empty answer is not kept, so the next opening asks again.
      if (Array.isArray(data) && data.length > 0) {
        await Cache.set(
          STORAGE_KEY_EVENTS,
          data as unknown as JsonValue,
          CacheService.EXPIRES_IN_1_HOUR,
        );
      }
      return Array.isArray(data) ? data : [];
    } catch (failure) {
      throw new EventServiceFailure(getErrorText(failure), failureCode(failure));
    }
  }
}

export const EventService = new EventServiceImpl();
