import { CloseButton, Stack, TextInput, useMatches } from '@mantine/core';
import { IconSearch } from '@tabler/icons-react';
import { useEffect, useMemo, useState } from 'react';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { loadProducts, selectProductState } from '../../catalog/product/productSlice';
import { useRefreshKey } from '../../catalog/useRefreshKey';
import type { Product } from '../../catalog/product/productTypes';
import { incrementProductCart } from '../cart/cartSlice';
import { CheckoutDialog } from '../checkout/CheckoutDialog';
import { OrderPanel } from '../checkout/OrderPanel';
import { SaleActionBar } from '../checkout/SaleActionBar';
import { SaleScreenLayout } from '../checkout/SaleScreenLayout';
import { productsWithinReserve, useOfflineReserveInUse } from '../offline/useOfflineReserveInUse';
import { CategoryPills } from './CategoryPills';
import { ProductCartList } from './ProductCartList';
import { isSoldOut, ProductGrid } from './ProductGrid';
import { categoriesInListOrder, filterProducts } from './productFilters';
import { SALE_FIRST_CONTROL } from '../../widgets/saleFocus';

/** The search follows the field this long after the last keystroke. */
export const SEARCH_DELAY_MS = 250;

/** Route "/sales/products": the event's bar products in a grid, by category and name. */
export function ProductSalesScreen() {
  const dispatch = useAppDispatch();
  const { products: catalogue, status, error } = useAppSelector(selectProductState);
  // Offline, only what the reserve holds sells, and no more than is left of it.
  const reserve = useOfflineReserveInUse();
  const products = useMemo(
    () => (reserve ? productsWithinReserve(catalogue, reserve) : catalogue),
    [catalogue, reserve],
  );
  const [category, setCategory] = useState<number | null>(null);
  const [field, setField] = useState('');
  const [search, setSearch] = useState('');

  useEffect(() => {
    void dispatch(loadProducts());
  }, [dispatch]);
  useRefreshKey(() => void dispatch(loadProducts({ useCache: false })));

  useEffect(() => {
    const timer = setTimeout(() => setSearch(field), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [field]);

  const categories = useMemo(() => categoriesInListOrder(products), [products]);
  // The products take three fifths of the width, two thirds on very narrow windows; from 992
  // to 1200 px (1024 x 768 screens) half, so the order panel's lines keep names and steppers whole.
  const columns = useMatches({ base: '2fr 1fr', xs: '3fr 2fr', md: '1fr 1fr', lg: '3fr 2fr' });
  const shown = useMemo(
    () => filterProducts(products, category, search),
    [products, category, search],
  );
  const pick = (product: Product) => void dispatch(incrementProductCart({ product }));
  // Enter in the search adds the first product the typed text finds (not waiting for the
  // search delay), and selects the text so the next name replaces it.
  const pickFirstFound = (input: HTMLInputElement) => {
    input.select();
    if (field.trim() === '') return;
    const found = filterProducts(products, category, field).find((p) => !isSoldOut(p));
    if (found) pick(found);
  };
  const clearFilters = () => {
    setCategory(null);
    setField('');
    setSearch('');
  };

  return (
    <ScreenFrame>
      <SaleScreenLayout
        columns={columns}
        // The next customer starts from an empty search.
        onFocusReturn={() => {
          setField('');
          setSearch('');
        }}
        topLeft={
          <Stack gap="xs">
            <TextInput
              size="lg"
              aria-label="Buscar produto"
              placeholder="Digite o nome do produto para buscar"
              leftSection={<IconSearch />}
              rightSection={
                field ? (
                  <CloseButton aria-label="Limpar busca" onClick={() => setField('')} />
                ) : null
              }
              value={field}
              autoFocus
              {...SALE_FIRST_CONTROL}
              onFocus={(event) => event.currentTarget.select()}
              onChange={(event) => setField(event.currentTarget.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') pickFirstFound(event.currentTarget);
              }}
            />
            <CategoryPills categories={categories} active={category} onChange={setCategory} />
          </Stack>
        }
        topRight={<SaleActionBar />}
        bottomLeft={
          <ProductGrid
            status={status}
            error={error}
            products={products}
            shown={shown}
            filtered={category !== null || search !== ''}
            onPick={pick}
            onReload={() => void dispatch(loadProducts({ useCache: false }))}
            onClearFilters={clearFilters}
          />
        }
        bottomRight={
          <OrderPanel>
            <ProductCartList />
          </OrderPanel>
        }
      />
      <CheckoutDialog />
    </ScreenFrame>
  );
}
