import { MantineProvider } from '@mantine/core';
import { render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { LoadingView } from './LoadingView';

// The player's development build warns about any looping animation; a loading view loops.
beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('LoadingView', () => {
  it.each(['ticket', 'payment', 'api', 'map', 'default', 'other'])(
    'draws the %s animation above its message',
    async (kind) => {
      const { container } = render(
        <MantineProvider>
          <LoadingView kind={kind} message="Buscando setores..." />
        </MantineProvider>,
      );
      expect(screen.getByText('Buscando setores...')).toBeInTheDocument();
      // The first case waits for the player's own file, which takes over a second to load on
      // a busy machine.
      await waitFor(() => expect(container.querySelector('svg')).not.toBeNull(), {
        timeout: 10_000,
      });
    },
  );

  it('says "Carregando..." by default', () => {
    render(
      <MantineProvider>
        <LoadingView />
      </MantineProvider>,
    );
    expect(screen.getByText('Carregando...')).toBeInTheDocument();
  });
});
