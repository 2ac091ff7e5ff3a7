import { MantineProvider } from '@mantine/core';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { MoneyInput } from './MoneyInput';

function Harness({ onSubmit }: { onSubmit: (amount: number | null) => void }) {
  const [amount, setAmount] = useState<number | null>(0);
  return <MoneyInput label="Valor" value={amount} onChange={setAmount} onSubmit={onSubmit} />;
}

describe('MoneyInput', () => {
  it('shows reais with thousands and two decimals, and submits the amount on Enter', async () => {
    const onSubmit = vi.fn();
    render(
      <MantineProvider>
        <Harness onSubmit={onSubmit} />
      </MantineProvider>,
    );
    const input = screen.getByLabelText('Valor');
    const user = userEvent.setup();
    await user.clear(input);
    await user.type(input, '1234,5{Enter}');
    expect(input).toHaveValue('R$ 1.234,50');
    expect(onSubmit).toHaveBeenCalledWith(1234.5);
  });
});
