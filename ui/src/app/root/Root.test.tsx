import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../../../test/installFakeHost';
import { startServiceServer } from '../../../test/serviceServer';
import { showToast } from '../../widgets/toast';
import { Root } from './Root';

startServiceServer();
installFakeHost();

describe('Root', () => {
  it('shows a toast asked for before the toasts container has loaded', async () => {
    render(<Root />);
    showToast({ kind: 'success', message: 'Impressora salva.' });
    expect(await screen.findByText('Impressora salva.')).toBeInTheDocument();
  });
});
