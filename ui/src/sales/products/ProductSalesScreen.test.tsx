import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { PRODUCT_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import type { Product } from '../../catalog/product/productTypes';
import { loggedState, makeEvent, seedCache } from '../../catalog/testing/catalogFixtures';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { ProductSalesScreen } from './ProductSalesScreen';
import { filterProducts } from './productFilters';

const server = startServiceServer();
const host = installFakeHost();

const BEBIDAS = { id: 1, nome: 'Bebidas' };
const COMIDAS = { id: 2, nome: 'Comidas' };
const product = (id: number, nome: string, categoria = BEBIDAS, estoque = 10): Product => ({
  id,
  nome,
  valor: 8,
  estoque,
  categoria,
  imagem: null,
});
const PRODUCTS = [
  product(1, 'Água com gás'),
  product(2, 'PÃO DE QUEIJO', COMIDAS),
  product(3, 'Suco', BEBIDAS, 2),
];

describe('product filters', () => {
  it.each([
    ['agua', null, ['Água com gás']],
    ['ÁGUA COM GAS', null, ['Água com gás']],
    ['pão de', null, ['PÃO DE QUEIJO']],
    ['', COMIDAS.id, ['PÃO DE QUEIJO']],
    ['suco', COMIDAS.id, []],
  ])('finds %j in category %j', (search, category, names) =>
    expect(filterProducts(PRODUCTS, category, search).map((p) => p.nome)).toEqual(names),
  );
});

function show(products = PRODUCTS) {
  let loads = 0;
  server.use(
    http.get(`${SERVICE_URL}/eventos/42/produtos`, () => {
      loads += 1;
      return HttpResponse.json(products);
    }),
  );
  const logged = loggedState();
  const event = makeEvent();
  const preloadedState = {
    ...logged,
    app: { ...setupStore().getState().app, appMode: PRODUCT_MODULE },
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: null,
      error: null,
    },
  } as Partial<RootState>;
  const rendered = renderWithProviders(<ProductSalesScreen />, {
    preloadedState,
    route: '/sales/products',
  });
  return { ...rendered, loads: () => loads };
}

describe('ProductSalesScreen', { timeout: 20_000 }, () => {
  it('narrows by category and accent-free search, and "Limpar filtros" brings all back', async () => {
    const user = userEvent.setup();
    show();
    await screen.findByRole('button', { name: 'Água com gás' });
    await user.click(screen.getByRole('button', { name: 'Comidas' }));
    expect(screen.queryByRole('button', { name: 'Água com gás' })).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'PÃO DE QUEIJO' })).toBeInTheDocument();

    const search = screen.getByPlaceholderText('Digite o nome do produto para buscar');
    await user.type(search, 'AGUA');
    await screen.findByText('Nenhum produto encontrado :(');
    await user.click(screen.getByRole('button', { name: 'Limpar filtros' }));
    expect(search).toHaveValue('');
    expect(screen.getByRole('button', { name: 'Água com gás' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'PÃO DE QUEIJO' })).toBeInTheDocument();

    // tapping the active pill clears it
    await user.click(screen.getByRole('button', { name: 'Bebidas' }));
    expect(screen.queryByRole('button', { name: 'PÃO DE QUEIJO' })).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Bebidas' }));
    expect(screen.getByRole('button', { name: 'PÃO DE QUEIJO' })).toBeInTheDocument();
  });

  it('adds a unit per tap past the stock, and the stepper then only lowers', async () => {
    const user = userEvent.setup();
    const { store } = show();
    const tile = await screen.findByRole('button', { name: 'Suco' });
    for (let tap = 0; tap < 3; tap += 1) await user.click(tile);
    await waitFor(() =>
      expect(store.getState().cart.items).toEqual([{ product: PRODUCTS[2], quantity: 3 }]),
    );
    const line = screen.getByLabelText('Suco', { selector: '.mantine-Paper-root' });
    expect(within(line).getByRole('textbox', { name: 'Quantidade' })).toHaveValue('03');
    expect(within(line).getByRole('button', { name: 'Aumentar' })).toBeDisabled();
    await user.click(within(line).getByRole('button', { name: 'Diminuir' }));
    await waitFor(() =>
      expect(store.getState().cart.items).toEqual([{ product: PRODUCTS[2], quantity: 2 }]),
    );
    expect(screen.getByLabelText('Total do pedido')).toHaveTextContent('R$ 16,00');
  });

  it('reloads from the service on F5 although the cache is fresh', async () => {
    seedCache(host(), { '@STORAGE_KEY_PRODUCTS-42': PRODUCTS });
    const { loads } = show();
    await screen.findByRole('button', { name: 'Suco' });
    const before = loads();
    await act(async () => {
      fireEvent.keyDown(window, { key: 'F5' });
    });
    await waitFor(() => expect(loads()).toBe(before + 1));
  });

  it('by keyboard: a sold-out product is not added, Enter adds the first found, F6 and F2', async () => {
    // A person's keys: six at machine speed and Enter would be a code scanner's.
    const user = userEvent.setup({ delay: 60 });
    const soldOut = product(4, 'Porção de batata', COMIDAS, 0);
    const { store } = show([...PRODUCTS, soldOut]);
    const tile = await screen.findByRole('button', { name: 'Porção de batata (Esgotado)' });
    expect(tile).toBeDisabled();
    expect(
      within(tile.closest('.mantine-Card-root') as HTMLElement).getByText('Esgotado'),
    ).toBeInTheDocument();

    const search = screen.getByRole('textbox', { name: 'Buscar produto' });
    expect(search).toHaveFocus();
    await user.keyboard('batata{Enter}');
    expect(store.getState().cart.items).toEqual([]);
    // Enter selected the text: the next name replaces it.
    await user.keyboard('agua{Enter}');
    await waitFor(() =>
      expect(store.getState().cart.items).toEqual([{ product: PRODUCTS[0], quantity: 1 }]),
    );
    expect(search).toHaveValue('agua');

    expect(screen.getByRole('button', { name: 'Limpar' })).toHaveAttribute(
      'aria-keyshortcuts',
      'F6',
    );
    await user.keyboard('{F6}');
    const ask = await screen.findByRole('dialog', { name: 'Remoção de item' });
    // A screen key does nothing under a dialog.
    await user.keyboard('{F2}');
    expect(store.getState().payment.status).toBe('idle');
    await user.click(within(ask).getByRole('button', { name: 'Cancelar' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    await user.keyboard('{F2}');
    await waitFor(() => expect(store.getState().payment.status).toBe('ready'));
  });
});
