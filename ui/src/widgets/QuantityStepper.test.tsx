import { MantineProvider } from '@mantine/core';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QuantityStepper } from './QuantityStepper';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function renderStepper(value: number, min = 0, max = 10) {
  const onChange = vi.fn();
  render(
    <MantineProvider>
      <QuantityStepper value={value} min={min} max={max} onChange={onChange} />
    </MantineProvider>,
  );
  const press = (name: 'Aumentar' | 'Diminuir') =>
    fireEvent.click(screen.getByRole('button', { name }));
  return { onChange, press };
}

describe('QuantityStepper', () => {
  it('reports the first press at once and the final value 500 ms after the last press', () => {
    const { onChange, press } = renderStepper(0);
    press('Aumentar');
    expect(onChange.mock.calls).toEqual([[1]]);
    act(() => vi.advanceTimersByTime(300));
    press('Aumentar');
    act(() => vi.advanceTimersByTime(300));
    press('Aumentar');
    expect(screen.getByText('03')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(499));
    expect(onChange.mock.calls).toEqual([[1]]);
    act(() => vi.advanceTimersByTime(1));
    expect(onChange.mock.calls).toEqual([[1], [3]]);
  });

  it('stays within its bounds and shows at least two digits', () => {
    const { onChange, press } = renderStepper(2, 2, 3);
    expect(screen.getByText('02')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Diminuir' })).toBeDisabled();
    press('Aumentar');
    press('Aumentar');
    act(() => vi.advanceTimersByTime(500));
    expect(onChange.mock.calls).toEqual([[3], [3]]);
    expect(screen.getByRole('button', { name: 'Aumentar' })).toBeDisabled();
  });
});
