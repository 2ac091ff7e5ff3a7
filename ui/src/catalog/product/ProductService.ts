import { ApiClient } from '../../core/api/ApiClient';
import { Cache, CacheService } from '../../core/storage/Cache';
import { productListKey } from '../../core/storage/storageKeys';
import type { JsonValue } from '../../native';
import type { Product } from './productTypes';

class ProductServiceImpl {
  async getList(eventId: number, useCache = true): Promise<Product[]> {
    const key = productListKey(eventId);
    if (useCache) {
      const cached = await Cache.get(key);
      if (cached !== null) return cached as unknown as Product[];
    }
    const { data } = await ApiClient.get<Product[] | null>(`/eventos/${eventId}/produtos`);
    if (Array.isArray(data) && data.length > 0) {
      await Cache.set(key, data as unknown as JsonValue, CacheService.EXPIRES_IN_1_HOUR);
    }
    return Array.isArray(data) ? data : [];
  }
}

export const ProductService = new ProductServiceImpl();
