import { createSelector, createSlice } from '@reduxjs/toolkit';
import type { RootState } from '../../app/store';
import { createStoreThunk, errorTextForm, reportStoreFailure } from '../../app/storeThunk';
import { ProductService } from './ProductService';
import type { Product, ProductCategory } from './productTypes';

export interface ProductState {
  status: 'idle' | 'loading' | 'ready' | 'error';
  products: Product[];
  error: string | null;
}

const initialState: ProductState = { status: 'idle', products: [], error: null };

export const loadProducts = createStoreThunk(
  'products/loadProducts',
  async (
    { useCache = true }: { useCache?: boolean } | undefined = {},
    { getState, dispatch, rejectWithValue },
  ) => {
    try {
      const event = getState().event.activeEvent;
      if (!event?.id) throw new Error('Nenhum evento selecionado para obter os produtos!');
      return await ProductService.getList(event.id, useCache);
    } catch (failure) {
      reportStoreFailure('loadProducts', failure, dispatch);
      return rejectWithValue(errorTextForm(failure));
    }
  },
);

const productSlice = createSlice({
  name: 'products',
  initialState,
  reducers: {
    clearProducts: () => initialState,
  },
  extraReducers: (builder) => {
    builder
      .addCase(loadProducts.pending, (state) => {
        state.status = 'loading';
      })
      .addCase(loadProducts.fulfilled, (state, { payload }) => {
        state.products = payload;
        state.status = 'ready';
        state.error = null;
      })
      .addCase(loadProducts.rejected, (state, { payload }) => {
        state.status = 'error';
        state.error = payload || 'Erro inesperado ao carregar produtos!';
      });
  },
});

export const { clearProducts } = productSlice.actions;
export default productSlice.reducer;

type WithProduct = Pick<RootState, 'product'>;

export const selectProductState = (state: WithProduct) => state.product;
export const selectProducts = (state: WithProduct) => state.product.products;
export const selectProductStatus = (state: WithProduct) => state.product.status;

/** One category per id, from the first product that carries it, by ascending id. */
export function categoriesOf(products: Product[] | null | undefined): ProductCategory[] | null {
  if (!products) return null;
  const byId = new Map<number, ProductCategory>();
  for (const product of products) {
    const category = product.categoria;
    if (category && !byId.has(category.id)) byId.set(category.id, category);
  }
  return [...byId.values()].sort((a, b) => a.id - b.id);
}

export const selectProductCategories = createSelector([selectProducts], categoriesOf);
