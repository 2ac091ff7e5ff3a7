import { act, screen, waitFor } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { renderWithProviders } from '../../test/renderWithProviders';
import { openConfirmDialog, type ConfirmDialogOptions } from './confirmDialog';

type Answer = 'onConfirm' | 'onCancel' | 'onDismiss';

const dialogPart = (selector: string) => {
  const found = document.querySelector<HTMLElement>(selector);
  if (!found) throw new Error(`${selector} not shown`);
  return found;
};

const ways: {
  way: string;
  leave: (operator: UserEvent) => Promise<void>;
  withDismiss: boolean;
  answered: Answer;
}[] = [
  {
    way: 'the confirm button',
    leave: (operator) => operator.click(screen.getByRole('button', { name: 'Confirmar' })),
    withDismiss: false,
    answered: 'onConfirm',
  },
  {
    way: 'the cancel button',
    leave: (operator) => operator.click(screen.getByRole('button', { name: 'Cancelar' })),
    withDismiss: false,
    answered: 'onCancel',
  },
  {
    way: 'Escape',
    leave: (operator) => operator.keyboard('{Escape}'),
    withDismiss: false,
    answered: 'onCancel',
  },
  {
    way: 'the close control',
    leave: (operator) => operator.click(dialogPart('.mantine-Modal-close')),
    withDismiss: false,
    answered: 'onCancel',
  },
  {
    way: 'a click outside',
    leave: (operator) => operator.click(dialogPart('.mantine-Modal-overlay')),
    withDismiss: false,
    answered: 'onCancel',
  },
  {
    way: 'Escape, where the cancel button goes on',
    leave: (operator) => operator.keyboard('{Escape}'),
    withDismiss: true,
    answered: 'onDismiss',
  },
  {
    way: 'the cancel button, where it goes on',
    leave: (operator) => operator.click(screen.getByRole('button', { name: 'Cancelar' })),
    withDismiss: true,
    answered: 'onCancel',
  },
];

describe('the confirmation dialog answers once, by the way it was left', () => {
  it.each(ways)('$way calls $answered alone', async ({ leave, withDismiss, answered }) => {
    const operator = userEvent.setup();
    const answers = { onConfirm: vi.fn(), onCancel: vi.fn(), onDismiss: vi.fn() };
    const options: ConfirmDialogOptions = {
      message: 'Remover a impressora?',
      onConfirm: answers.onConfirm,
      onCancel: answers.onCancel,
      ...(withDismiss ? { onDismiss: answers.onDismiss } : {}),
    };
    renderWithProviders(<></>);
    act(() => void openConfirmDialog(options));
    await screen.findByRole('dialog', { name: 'Atenção!' });

    await leave(operator);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    for (const [name, callback] of Object.entries(answers))
      expect(callback, name).toHaveBeenCalledTimes(name === answered ? 1 : 0);
  });
});
