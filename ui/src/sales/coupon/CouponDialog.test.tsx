import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import type { CartDialogOptions } from '../cart/cartDialogOptions';
import type { CartCoupon } from '../cart/cartTypes';
import { saleStore, sectorLine, sectorOf, type } from '../testing/salesFixtures';
import { useCouponDialog } from './CouponDialog';

const server = startServiceServer();
installFakeHost();

const asked: string[] = [];
beforeEach(() => {
  asked.length = 0;
  vi.spyOn(console, 'error').mockImplementation(() => {});
  server.use(
    http.get(`${SERVICE_URL}/eventos/42/cupons/:code`, ({ request, params }) => {
      asked.push(new URL(request.url).pathname);
      return params.code === 'desc10'
        ? HttpResponse.json({
            codigo: 'DESC10',
            tipo: 'porcentagem',
            desconto: 10,
            escopo: 'ingresso',
          })
        : HttpResponse.json(
            { message: 'Cupom não encontrado ou expirado!', errors: [] },
            { status: 404 },
          );
    }),
  );
});

function Screen(options: CartDialogOptions) {
  const { openCouponDialog, couponDialog } = useCouponDialog();
  return (
    <>
      <button onClick={() => openCouponDialog(options)}>Cupom</button>
      {couponDialog}
    </>
  );
}

async function open(options: CartDialogOptions = {}, coupon?: CartCoupon) {
  const user = userEvent.setup();
  const store = saleStore({
    items: [sectorLine(sectorOf('setor'), type(12), 2)],
    coupon,
    discount: coupon ? 0 : 4,
  });
  renderWithProviders(<Screen {...options} />, { store });
  await user.click(screen.getByRole('button', { name: 'Cupom' }));
  const dialog = await screen.findByRole('dialog');
  return { user, store, dialog, field: within(dialog).getByPlaceholderText('Código do cupom') };
}

describe('coupon dialog', () => {
  it('sends the code typed with spaces without them, lower-cased in the path', async () => {
    const onConfirm = vi.fn();
    const { user, store, dialog, field } = await open({
      title: 'Aplicar cupom de desconto na venda',
      onConfirm,
    });
    expect(dialog).toHaveTextContent('Aplicar cupom de desconto na venda');
    expect(dialog).toHaveTextContent('Digite o código do cupom:');
    expect(field).toHaveAttribute('maxlength', '35');
    expect(field).toHaveAttribute('autocomplete', 'off');
    await user.type(field, ' de s c1 0');
    expect(field).toHaveValue('DESC10');
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(asked).toEqual(['/v2/pdv/eventos/42/cupons/desc10']);
    expect(onConfirm).toHaveBeenCalledOnce();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(store.getState().cart).toMatchObject({
      discount: 0,
      coupon: { code: 'DESC10', value: 10 },
    });
  });

  it('keeps the code and shows the refusal; typing clears it', async () => {
    const onConfirm = vi.fn();
    const { user, dialog, field } = await open({ onConfirm });
    expect(dialog).toHaveTextContent('Aplicar cupom de desconto');
    // Enter confirms like the button.
    await user.type(field, 'nada{Enter}');
    const alert = await within(dialog).findByRole('alert');
    expect(alert).toHaveTextContent('Ops, há algo errado! :(');
    expect(alert).toHaveTextContent('Cupom não encontrado ou expirado!');
    expect(field).toHaveValue('NADA');
    expect(within(dialog).getByRole('button', { name: 'Confirmar' })).toBeEnabled();
    expect(onConfirm).not.toHaveBeenCalled();
    await user.type(field, 'x');
    expect(within(dialog).queryByRole('alert')).toBeNull();
  });

  it('starts with the active coupon, and confirming an empty field removes it', async () => {
    const onConfirm = vi.fn();
    const coupon: CartCoupon = { code: 'VALE20', type: 'valor', value: 20 };
    const { user, store, dialog, field } = await open({ onConfirm }, coupon);
    expect(field).toHaveValue('VALE20');
    await user.clear(field);
    await user.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(asked).toEqual([]);
    expect(onConfirm).toHaveBeenCalledOnce();
    expect(store.getState().cart.coupon.code).toBeNull();
  });

  it('cancels without touching the cart, and opens again empty', async () => {
    const onCancel = vi.fn();
    const { user, store, dialog, field } = await open({ onCancel });
    await user.type(field, 'abc');
    await user.click(within(dialog).getByRole('button', { name: 'Cancelar' }));
    expect(onCancel).toHaveBeenCalledOnce();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(store.getState().cart.discount).toBe(4);
    await user.click(screen.getByRole('button', { name: 'Cupom' }));
    expect(
      within(await screen.findByRole('dialog')).getByPlaceholderText('Código do cupom'),
    ).toHaveValue('');
  });
});
