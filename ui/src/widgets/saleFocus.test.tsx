import { Button, Modal } from '@mantine/core';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../test/installFakeHost';
import { renderWithProviders } from '../../test/renderWithProviders';
import { SaleScreenLayout } from '../sales/checkout/SaleScreenLayout';
import { SALE_FIRST_CONTROL } from './saleFocus';

installFakeHost();

/** A sale screen whose first control is a quantity field, and a dialog such as the checkout. */
function SaleScreen({ onFocusReturn }: { onFocusReturn: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <SaleScreenLayout
      columns="1fr 1fr"
      onFocusReturn={onFocusReturn}
      topLeft={<input aria-label="Busca" />}
      topRight={null}
      bottomLeft={
        <div {...SALE_FIRST_CONTROL}>
          <input aria-label="Quantidade" />
        </div>
      }
      bottomRight={
        <>
          <Button onClick={() => setOpen(true)}>Pagamento</Button>
          <Modal opened={open} onClose={() => setOpen(false)} title="Pagamento em andamento">
            <Button onClick={() => setOpen(false)}>Nova venda</Button>
          </Modal>
        </>
      }
    />
  );
}

describe('the sale screen takes the focus back after each dialog', () => {
  it.each([
    [
      '"Nova venda"',
      async (user: ReturnType<typeof userEvent.setup>) => {
        await user.click(screen.getByRole('button', { name: 'Nova venda' }));
      },
    ],
    [
      'Escape (a cancelled checkout)',
      async (user: ReturnType<typeof userEvent.setup>) => {
        await user.keyboard('{Escape}');
      },
    ],
  ])('closed by %s, the dialog leaves the focus on the first control', async (_how, close) => {
    const onFocusReturn = vi.fn();
    const user = userEvent.setup();
    renderWithProviders(<SaleScreen onFocusReturn={onFocusReturn} />, {
      preloadedState: undefined,
    });
    await user.click(screen.getByRole('button', { name: 'Pagamento' }));
    await screen.findByRole('dialog', { name: 'Pagamento em andamento' });
    expect(onFocusReturn).not.toHaveBeenCalled();
    await close(user);
    await waitFor(() => expect(screen.getByLabelText('Quantidade')).toHaveFocus());
    expect(onFocusReturn).toHaveBeenCalledOnce();
    // The same for the next customer.
    await user.click(screen.getByRole('button', { name: 'Pagamento' }));
    await close(user);
    await waitFor(() => expect(screen.getByLabelText('Quantidade')).toHaveFocus());
    expect(onFocusReturn).toHaveBeenCalledTimes(2);
  });
});
