import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { saleStore, sectorLine, sectorOf, type } from '../testing/salesFixtures';
import type { CartDialogOptions } from './cartDialogOptions';
import { couponReplacedText, discountEntryError, useDiscountDialog } from './DiscountDialog';

installFakeHost();

function Screen(options: CartDialogOptions) {
  const { openDiscountDialog, discountDialog } = useDiscountDialog();
  return (
    <>
      <button onClick={() => openDiscountDialog(options)}>Desconto</button>
      {discountDialog}
    </>
  );
}

/** R$ 30,00 of tickets with a fixed fee of R$ 2,00 each: subtotal R$ 36,00. */
async function open(options: CartDialogOptions = {}) {
  const user = userEvent.setup();
  const store = saleStore({
    items: [sectorLine(sectorOf('setor'), type(12, 10), 3)],
    fee: { charge: 'yes', type: 'fixed', value: '2' },
    coupon: { code: 'DESC10', type: 'porcentagem', value: 10 },
  });
  renderWithProviders(<Screen {...options} />, { store });
  await user.click(screen.getByRole('button', { name: 'Desconto' }));
  const dialog = await screen.findByRole('dialog');
  return { user, store, dialog, field: within(dialog).getByPlaceholderText('R$ 0,00') };
}

describe('discount dialog', { timeout: 20_000 }, () => {
  it('refuses a discount above the items amount, although the subtotal shown includes the fee', async () => {
    const onConfirm = vi.fn();
    const { user, store, dialog, field } = await open({ onConfirm });
    expect(dialog).toHaveTextContent('Aplicar desconto no pedido');
    expect(dialog).toHaveTextContent('Valor subtotalR$ 36,00');
    await user.clear(field);
    await user.type(field, '33');
    expect(within(dialog).getByLabelText('Valor total')).toHaveTextContent('R$ 3,00');
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(
      within(dialog).getByText('O valor do desconto não pode ser maior do que o valor subtotal!'),
    ).toBeInTheDocument();
    expect(onConfirm).not.toHaveBeenCalled();
    expect(store.getState().cart.coupon.code).toBe('DESC10');
  });

  it('applies a valid discount, removing the coupon', async () => {
    const onConfirm = vi.fn();
    const { user, store, dialog, field } = await open({
      title: 'Aplicar desconto na venda',
      onConfirm,
    });
    expect(dialog).toHaveTextContent('Aplicar desconto na venda');
    // Said before confirming: the coupon goes.
    expect(within(dialog).getByText(couponReplacedText('DESC10'))).toBeInTheDocument();
    await user.clear(field);
    await user.type(field, '10,5');
    expect(within(dialog).getByLabelText('Valor total')).toHaveTextContent('R$ 25,50');
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(onConfirm).toHaveBeenCalledOnce();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(store.getState().cart).toMatchObject({ discount: 10.5, coupon: { code: null } });
  });

  it('shows "-" for a cleared field, and confirming it removes discount and coupon', async () => {
    const { user, store, dialog, field } = await open();
    await user.clear(field);
    expect(within(dialog).getByLabelText('Valor total')).toHaveTextContent('-');
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(store.getState().cart).toMatchObject({ discount: 0, coupon: { code: null } });
  });

  it.each([
    [Number.NaN, 30, 'O valor do desconto informado é inválido!NaN'],
    [-1, 30, 'O valor do desconto informado é inválido!-1'],
    [50, 30, 'O valor do desconto não pode ser maior do que o valor subtotal!'],
    [30, 30, null],
    [null, 30, null],
  ])('an entry of %s on items of %d is refused with %j', (entry, items, refusal) => {
    expect(discountEntryError(entry, items)).toBe(refusal);
  });
});

describe('discount dialog at the cent', { timeout: 20_000 }, () => {
  // Three tickets at R$ 19,90: the dialog shows R$ 59,70 and must take exactly that.
  it.each<[string, string, number | null]>([
    ['the shown items amount', '59,70', 59.7],
    ['0,01 below it', '59,69', 59.69],
    ['0,01 above it', '59,71', null],
  ])('%s (%s)', async (_case, typed, applied) => {
    const user = userEvent.setup();
    const store = saleStore({ items: [sectorLine(sectorOf('setor'), type(12, 19.9), 3)] });
    renderWithProviders(<Screen />, { store });
    await user.click(screen.getByRole('button', { name: 'Desconto' }));
    const dialog = await screen.findByRole('dialog');
    expect(dialog).toHaveTextContent('Valor subtotalR$ 59,70');
    const field = within(dialog).getByPlaceholderText('R$ 0,00');
    await user.clear(field);
    await user.type(field, typed);
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    if (applied === null) {
      expect(within(dialog).getByRole('alert')).toHaveTextContent(
        'O valor do desconto não pode ser maior do que o valor subtotal!',
      );
      expect(store.getState().cart.discount).toBe(0);
    } else {
      expect(store.getState().cart.discount).toBe(applied);
    }
  });
});
