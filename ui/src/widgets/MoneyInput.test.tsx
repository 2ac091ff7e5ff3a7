import { MantineProvider } from '@mantine/core';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { MoneyInput } from './MoneyInput';
import { parsePastedAmount } from './moneyText';

function Harness({
  start = 0,
  onAmount = () => {},
  onSubmit = () => {},
}: {
  start?: number | null;
  onAmount?: (amount: number | null) => void;
  onSubmit?: (amount: number | null) => void;
}) {
  const [amount, setAmount] = useState<number | null>(start);
  return (
    <MoneyInput
      label="Valor"
      value={amount}
      onChange={(next) => {
        setAmount(next);
        onAmount(next);
      }}
      onSubmit={onSubmit}
    />
  );
}

function renderField(props: Parameters<typeof Harness>[0] = {}) {
  render(
    <MantineProvider>
      <Harness {...props} />
    </MantineProvider>,
  );
  return { input: screen.getByLabelText('Valor'), user: userEvent.setup() };
}

describe('MoneyInput', { timeout: 20_000 }, () => {
  it('shows reais with thousands and two decimals, and submits the amount on Enter', async () => {
    const onSubmit = vi.fn();
    const { input, user } = renderField({ onSubmit });
    await user.clear(input);
    await user.type(input, '1234,5{Enter}');
    expect(input).toHaveValue('R$ 1.234,50');
    expect(onSubmit).toHaveBeenCalledWith(1234.5);
  });

  it('reports an emptied field as no amount, and typing then gives what was typed', async () => {
    const onAmount = vi.fn();
    const { input, user } = renderField({ start: 5, onAmount });
    await user.clear(input);
    expect(onAmount).toHaveBeenLastCalledWith(null);
    expect(input).toHaveValue('');
    await user.type(input, '6,60');
    expect(input).toHaveValue('R$ 6,60');
    expect(onAmount).toHaveBeenLastCalledWith(6.6);
  });

  it.each([
    ['-5', null],
    ['1e9', null],
    ['1,000.50', null],
    ['12abc', null],
    ['9'.repeat(3000), null],
    ['1234567890', null],
    ['6,60', 6.6],
    ['R$ 1.234,56', 1234.56],
    ['1234.5', 1234.5],
    ['1.000', 1000],
    [' 7 ', 7],
  ])('a pasted "%s" gives %s', async (pasted, amount) => {
    expect(parsePastedAmount(pasted)).toBe(amount);
    const onAmount = vi.fn();
    const { input, user } = renderField({ start: 3, onAmount });
    await user.click(input);
    await user.paste(pasted);
    if (amount === null) {
      expect(input).toHaveValue('R$ 3,00');
      expect(onAmount).not.toHaveBeenCalled();
    } else {
      expect(onAmount).toHaveBeenLastCalledWith(amount);
    }
  });

  it('refuses typed letters and signs, and digits beyond R$ 999.999.999,99', async () => {
    const { input, user } = renderField({ start: null });
    await user.type(input, '-1e2x');
    expect(input).toHaveValue('R$ 12,00');
    await user.clear(input);
    await user.type(input, '12345678901');
    expect(input).toHaveValue('R$ 123.456.789,00');
  });
});
