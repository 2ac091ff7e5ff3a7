import { Modal } from '@mantine/core';
import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState, type ReactElement, type ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../test/installFakeHost';
import { renderWithProviders } from '../../test/renderWithProviders';
import { CancelledOrderView } from '../sales/checkout/CancelledOrderView';
import { openConfirmDialog } from './confirmDialog';

installFakeHost();

interface NoticeCase {
  name: string;
  mainButton: string;
  /** The notice as it stands in its dialog; `onMain` is its main button's action. */
  element?: (onMain: () => void) => ReactElement;
  /** Or the notice opened by a call, once the dialogs' provider stands. */
  open?: (onMain: () => void) => void;
}

/** A dialog as the screens hold one: Escape (or its close control) closes it. */
function ClosableDialog({ title, children }: { title: string; children: ReactNode }) {
  const [opened, setOpened] = useState(true);
  return (
    <Modal opened={opened} onClose={() => setOpened(false)} title={title}>
      {children}
    </Modal>
  );
}

const cases: NoticeCase[] = [
  {
    name: 'a cancelled order',
    mainButton: 'Ok, entendi!',
    element: (onMain) => (
      <ClosableDialog title="Pedido cancelado">
        <CancelledOrderView order={{ numero: 7, valor_total: 10 }} onDone={onMain} />
      </ClosableDialog>
    ),
  },
  {
    name: 'a confirmation that takes Enter',
    mainButton: 'Confirmar',
    open: (onMain) =>
      void openConfirmDialog({ message: 'Abrir a gaveta?', onConfirm: onMain, focusConfirm: true }),
  },
];

function showNotice({ element, open }: NoticeCase, onMain: () => void) {
  const shown = renderWithProviders(element ? element(onMain) : <></>);
  if (open) act(() => open(onMain));
  return shown;
}

describe('a notice dialog takes Enter for its main button and Escape to close', () => {
  it.each(cases)('$name', async (notice) => {
    const operator = userEvent.setup();
    const onMain = vi.fn();
    const first = showNotice(notice, onMain);
    await waitFor(() =>
      expect(screen.getByRole('button', { name: notice.mainButton })).toHaveFocus(),
    );
    await operator.keyboard('{Enter}');
    expect(onMain).toHaveBeenCalledTimes(1);
    first.unmount();

    showNotice(notice, onMain);
    await screen.findByRole('button', { name: notice.mainButton });
    await operator.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(onMain).toHaveBeenCalledTimes(1);
  });
});
