import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setupStore } from '../../app/store';
import { installFakeHost } from '../../../test/installFakeHost';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { loggedState, makeEvent } from '../testing/catalogFixtures';
import { categoriesOf, loadProducts } from './productSlice';
import type { Product } from './productTypes';

const server = startServiceServer();
const host = installFakeHost();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const product = (
  id: number,
  categoryId: number,
  categoryName = `Categoria ${categoryId}`,
): Product => ({
  id,
  nome: `Produto ${id}`,
  valor: 5,
  categoria: { id: categoryId, nome: categoryName },
  estoque: 3,
});

function storeWithEvent(eventId: number | null) {
  return setupStore({
    ...loggedState(),
    event: {
      status: 'ready',
      events: [],
      activeEvent: eventId === null ? null : makeEvent({ id: eventId }),
      activeEventSession: null,
      error: null,
    },
  });
}

describe('products/loadProducts', () => {
  it('keeps each event apart in the cache and does not cache an empty list', async () => {
    const asked: string[] = [];
    server.use(
      http.get(`${SERVICE_URL}/eventos/:event/produtos`, ({ params }) => {
        asked.push(String(params.event));
        return HttpResponse.json(params.event === '1' ? [product(1, 7)] : []);
      }),
    );
    await storeWithEvent(1).dispatch(loadProducts()).unwrap();
    await storeWithEvent(1).dispatch(loadProducts()).unwrap();
    const second = storeWithEvent(2);
    await second.dispatch(loadProducts()).unwrap();
    await second.dispatch(loadProducts()).unwrap();
    expect(asked).toEqual(['1', '2', '2']);
    expect(Object.keys(host().file())).toEqual(['@CACHE:@STORAGE_KEY_PRODUCTS-1']);
  });

  it('fails without an active event with "Error: " and the reason', async () => {
    const store = storeWithEvent(null);
    await store.dispatch(loadProducts());
    expect(store.getState().product).toMatchObject({
      status: 'error',
      error: 'Error: Nenhum evento selecionado para obter os produtos!',
    });
  });
});

describe('categoriesOf', () => {
  it('lists each category once, from its first product, by ascending id', () => {
    const products = [product(1, 7, 'Bebidas'), product(2, 3), product(3, 7, 'Outro nome')];
    expect(categoriesOf(products)).toEqual([
      { id: 3, nome: 'Categoria 3' },
      { id: 7, nome: 'Bebidas' },
    ]);
  });

  it('is null without a product list', () => {
    expect(categoriesOf(null)).toBeNull();
  });
});
