import { MantineProvider, Modal } from '@mantine/core';
import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { theme } from './theme';

function Dialog({ opened }: { opened: boolean }) {
  return (
    <MantineProvider theme={theme}>
      <Modal opened={opened} onClose={() => {}} title="Pagamento">
        conteúdo
      </Modal>
    </MantineProvider>
  );
}

describe('theme', () => {
  it('opens and closes a dialog without marking the body or adding a style sheet', () => {
    const { rerender } = render(<Dialog opened={false} />);
    const sheets = document.querySelectorAll('style').length;
    rerender(<Dialog opened />);
    expect(screen.getByText('conteúdo')).toBeInTheDocument();
    expect(document.body.attributes).toHaveLength(0);
    expect(document.querySelectorAll('style')).toHaveLength(sheets);
    rerender(<Dialog opened={false} />);
    expect(screen.queryByText('conteúdo')).not.toBeInTheDocument();
    expect(document.body.attributes).toHaveLength(0);
  });
});
