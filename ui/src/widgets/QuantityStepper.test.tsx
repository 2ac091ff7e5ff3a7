import { MantineProvider } from '@mantine/core';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import userEvent from '@testing-library/user-event';
import { jumpNoticeText, QuantityStepper } from './QuantityStepper';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const quantity = () => screen.getByRole('textbox', { name: 'Quantidade' });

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
    expect(quantity()).toHaveValue('03');
    act(() => vi.advanceTimersByTime(499));
    expect(onChange.mock.calls).toEqual([[1]]);
    act(() => vi.advanceTimersByTime(1));
    expect(onChange.mock.calls).toEqual([[1], [3]]);
  });

  it.each([
    { ending: 'a click elsewhere ("Pagamento")', end: () => fireEvent.pointerDown(document.body) },
    { ending: 'a key elsewhere (F2)', end: () => fireEvent.keyDown(document.body, { key: 'F2' }) },
    { ending: 'the stepper going away', end: (unmount: () => void) => unmount() },
  ])('hands over the burst at once on $ending, never after the owner read it', ({ end }) => {
    const onChange = vi.fn();
    const { unmount } = render(
      <MantineProvider>
        <QuantityStepper value={0} max={10} onChange={onChange} />
      </MantineProvider>,
    );
    for (let press = 0; press < 3; press += 1)
      fireEvent.click(screen.getByRole('button', { name: 'Aumentar' }));
    // Pressing or stepping inside the stepper keeps the burst going.
    fireEvent.pointerDown(screen.getByRole('button', { name: 'Aumentar' }));
    fireEvent.keyDown(quantity(), { key: 'ArrowUp' });
    expect(onChange.mock.calls).toEqual([[1]]);
    end(unmount);
    expect(onChange.mock.calls).toEqual([[1], [4]]);
    act(() => vi.advanceTimersByTime(500));
    expect(onChange.mock.calls).toEqual([[1], [4]]);
  });

  it('stays within its bounds and shows at least two digits', () => {
    const { onChange, press } = renderStepper(2, 2, 3);
    expect(quantity()).toHaveValue('02');
    expect(screen.getByRole('button', { name: 'Diminuir' })).toBeDisabled();
    press('Aumentar');
    press('Aumentar');
    act(() => vi.advanceTimersByTime(500));
    expect(onChange.mock.calls).toEqual([[3], [3]]);
    expect(screen.getByRole('button', { name: 'Aumentar' })).toBeDisabled();
  });

  it.each([
    { typed: '7', shown: '7', reported: [[7]] },
    { typed: '25', shown: '10', reported: [[2], [10]] },
    { typed: '1a', shown: '1', reported: [[1]] },
  ])('takes a typed "$typed" at once, within its bounds', ({ typed, shown, reported }) => {
    const { onChange } = renderStepper(0);
    fireEvent.focus(quantity());
    let text = '';
    for (const key of typed) {
      text += key;
      fireEvent.change(quantity(), { target: { value: text } });
    }
    expect(quantity()).toHaveValue(shown);
    expect(onChange.mock.calls).toEqual(reported);
    // Leaving the field shows the quantity it took.
    fireEvent.blur(quantity());
    expect(quantity()).toHaveValue(String(reported.at(-1)?.[0]).padStart(2, '0'));
  });

  it('waits while the field is emptied, and steps with the arrow keys', () => {
    const { onChange } = renderStepper(3);
    fireEvent.change(quantity(), { target: { value: '' } });
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.blur(quantity());
    expect(quantity()).toHaveValue('03');
    fireEvent.keyDown(quantity(), { key: 'ArrowUp' });
    expect(quantity()).toHaveValue('04');
    expect(onChange.mock.calls).toEqual([[4]]);
  });
});

describe('QuantityStepper under the keys and the mouse', () => {
  beforeEach(() => vi.useRealTimers());

  it.each([
    ['a click', async (user: ReturnType<typeof userEvent.setup>) => user.click(quantity())],
    ['Tab', async (user: ReturnType<typeof userEvent.setup>) => user.tab()],
  ])('a digit typed after focus by %s replaces the quantity', async (_how, focus) => {
    const user = userEvent.setup();
    const { onChange } = renderStepper(0);
    await focus(user);
    await user.keyboard('1');
    expect(quantity()).toHaveValue('1');
    expect(onChange.mock.calls).toEqual([[1]]);
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });

  it('keeps the selection through the release of the click that focused it', () => {
    renderStepper(0);
    const field = quantity() as HTMLInputElement;
    fireEvent.mouseDown(field);
    field.focus();
    // A browser puts the caret where the button is released unless the release is held back.
    expect(fireEvent.mouseUp(field)).toBe(false);
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 2]);
    // Once focused, a click places the caret as usual.
    fireEvent.mouseDown(field);
    expect(fireEvent.mouseUp(field)).toBe(true);
  });

  it('tells a jump to ten or more in one keystroke beside the field, until the next step', async () => {
    const user = userEvent.setup();
    const { onChange, press } = renderStepper(1, 0, 99);
    // The caret after "01": a "0" typed makes ten.
    await user.click(quantity());
    await user.keyboard('{End}0');
    expect(onChange.mock.calls).toEqual([[10]]);
    expect(screen.getByRole('status')).toHaveTextContent(jumpNoticeText(10));
    press('Diminuir');
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });
});
