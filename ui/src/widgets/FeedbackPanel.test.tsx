import { MantineProvider } from '@mantine/core';
import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { FeedbackPanel, type PanelError } from './FeedbackPanel';

function renderPanel(error: PanelError, kind?: string) {
  render(
    <MantineProvider>
      <FeedbackPanel kind={kind} error={error} message="mensagem" />
    </MantineProvider>,
  );
  return screen.getByRole('alert');
}

describe('FeedbackPanel', () => {
  it.each<[string, PanelError, string[]]>([
    ['a plain text error', 'Falhou!', ['Falhou!']],
    [
      'an error record',
      { message: 'Dados inválidos', errors: [{ field: 'cpf', message: 'CPF inválido' }] },
      ['Dados inválidos', 'CPF inválido'],
    ],
    ['no error', null, ['mensagem']],
  ])('shows %s', (_case, error, texts) => {
    const box = renderPanel(error);
    expect(box).toHaveTextContent('Ops, há algo errado! :(');
    for (const text of texts) expect(box).toHaveTextContent(text);
  });

  it.each([
    ['info', 'info-circle'],
    ['success', 'circle-check'],
    ['warning', 'alert-triangle'],
    ['error', 'x'],
    ['danger', 'x'],
  ])('marks kind %s with the %s icon', (kind, icon) => {
    const box = renderPanel(null, kind);
    expect(box.querySelector(`.tabler-icon-${icon}`)).not.toBeNull();
  });
});
