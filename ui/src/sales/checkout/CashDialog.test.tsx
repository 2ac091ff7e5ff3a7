import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { selectCartTotals } from '../cart/cartSlice';
import { product, saleStore } from '../testing/salesFixtures';
import { useCashDialog } from './CashDialog';
import { quickCashAmounts } from './quickCash';

installFakeHost();

function Screen({ charged, onConfirm }: { charged: number; onConfirm: () => void }) {
  const { openCashDialog, cashDialog } = useCashDialog(charged);
  return (
    <>
      <button onClick={() => openCashDialog({ title: 'Pagamento em dinheiro', onConfirm })}>
        Dinheiro
      </button>
      {cashDialog}
    </>
  );
}

describe('cash dialog at the cent', { timeout: 20_000 }, () => {
  // Three products at R$ 2,20: the charge is the cart's total, R$ 6,60.
  it.each<[string, string, string | null, string]>([
    ['exactly the charge', '6,60', null, 'R$ 0,00'],
    ['0,01 more', '6,61', null, 'R$ 0,01'],
    ['0,01 less', '6,59', 'O valor pago não pode ser menor do que o valor cobrado!', '-'],
    ['an emptied field', '', 'Informe o valor pago em dinheiro!', '-'],
  ])('%s (%s)', async (_case, typed, refusal, change) => {
    const store = saleStore({
      module: 'product',
      items: [{ product: product(1, 2.2), quantity: 3 }],
    });
    const charged = selectCartTotals(store.getState()).amount_total;
    const onConfirm = vi.fn();
    const user = userEvent.setup();
    renderWithProviders(<Screen charged={charged} onConfirm={onConfirm} />, { store });
    await user.click(screen.getByRole('button', { name: 'Dinheiro' }));
    const dialog = await screen.findByRole('dialog');
    expect(dialog).toHaveTextContent('Valor cobradoR$ 6,60');
    const field = within(dialog).getByLabelText('Valor pago:');
    await user.clear(field);
    if (typed) await user.type(field, typed);
    expect(dialog).toHaveTextContent(`Valor do troco${change}`);
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    if (refusal) {
      expect(within(dialog).getByRole('alert')).toHaveTextContent(refusal);
      expect(onConfirm).not.toHaveBeenCalled();
    } else {
      expect(onConfirm).toHaveBeenCalledOnce();
    }
  });
});

describe('quick cash amounts', () => {
  it.each<[number, number[]]>([
    [37.5, [37.5, 40, 50]],
    [60, [60, 65, 70]],
    [6.6, [6.6, 10, 20]],
    [8, [8, 10, 20]],
    [195, [195, 200, 250]],
    [1000, [1000, 1005, 1010]],
    [0, []],
  ])('for R$ %s: %j', (charged, amounts) => {
    expect(quickCashAmounts(charged)).toEqual(amounts);
  });

  it('picks an amount with one key and confirms it with Enter', async () => {
    const onConfirm = vi.fn();
    const user = userEvent.setup();
    renderWithProviders(<Screen charged={37.5} onConfirm={onConfirm} />);
    await user.click(screen.getByRole('button', { name: 'Dinheiro' }));
    const dialog = await screen.findByRole('dialog');
    const choices = within(within(dialog).getByRole('group', { name: 'Valores rápidos' }));
    expect(choices.getAllByRole('button').map((button) => button.textContent)).toEqual([
      'R$ 37,50',
      'R$ 40,00',
      'R$ 50,00',
    ]);
    await user.keyboard('{F9}');
    expect(dialog).toHaveTextContent('Valor do trocoR$ 12,50');
    await user.click(choices.getByRole('button', { name: 'R$ 40,00' }));
    expect(within(dialog).getByLabelText('Valor pago:')).toHaveFocus();
    await user.keyboard('{Enter}');
    expect(onConfirm).toHaveBeenCalledWith({ received: 40, change: 2.5 });
  });
});
