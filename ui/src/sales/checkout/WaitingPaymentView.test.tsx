import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { QR_MAX_BYTES, QR_TOO_LONG_TEXT } from './PaymentQrCode';
import { WaitingPaymentView, WAITING_TITLE, type PendingOrder } from './WaitingPaymentView';

const pixPayload = (length: number) => '00020126'.padEnd(length, '7');

function renderView(order: PendingOrder) {
  return renderWithProviders(
    <WaitingPaymentView
      order={order}
      onRefresh={vi.fn()}
      onCancelOrder={vi.fn()}
      onFinish={vi.fn()}
    />,
  );
}

describe('WaitingPaymentView at the extremes of what the service answers', () => {
  const long = 'x'.repeat(20_000);
  const cases: { name: string; order: PendingOrder; qr: 'drawn' | 'too long' | 'drawn or told' }[] =
    [
      {
        name: 'a QR code at its largest',
        order: { pagamento: { tipo: 'pix', qrcode: pixPayload(QR_MAX_BYTES) } },
        qr: 'drawn',
      },
      {
        name: 'one byte more',
        order: { pagamento: { tipo: 'pix', qrcode: pixPayload(QR_MAX_BYTES + 1) } },
        qr: 'too long',
      },
      {
        name: 'a 20 KB payload',
        order: { pagamento: { tipo: 'pix', qrcode: pixPayload(20_000) } },
        qr: 'too long',
      },
      {
        name: 'multi-byte characters past the limit',
        order: { pagamento: { tipo: 'pix', qrcode: 'ç'.repeat(1_500) } },
        qr: 'too long',
      },
      { name: 'an empty payload', order: { pagamento: { tipo: 'pix', qrcode: '' } }, qr: 'drawn' },
      { name: 'no payment at all', order: { pagamento: null }, qr: 'drawn' },
      {
        name: 'a huge total',
        order: {
          id: Number.MAX_SAFE_INTEGER,
          valor_total: 1e308,
          pagamento: { tipo: 'pix', qrcode: 'abc' },
        },
        qr: 'drawn',
      },
      {
        name: 'a total that is no number',
        order: { valor_total: Number.NaN, pagamento: { tipo: 'pix', qrcode: 'abc' } },
        qr: 'drawn',
      },
      {
        name: 'a negative total',
        order: { valor_total: -1e21, pagamento: { tipo: 'pix', qrcode: 'abc' } },
        qr: 'drawn',
      },
      {
        name: 'a 20 KB title and type',
        order: { pagamento: { tipo: long, titulo: long, qrcode: 'abc' } },
        qr: 'drawn',
      },
    ];

  it.each(cases)('$name: shown, never the error screen', ({ order, qr }) => {
    renderView(order);
    expect(screen.getByText(WAITING_TITLE)).toBeInTheDocument();
    const drawn = screen.queryByLabelText('QR code do pagamento');
    const told = screen.queryByText(QR_TOO_LONG_TEXT);
    if (qr === 'drawn') expect(drawn).toBeInTheDocument();
    if (qr === 'too long') {
      expect(told).toBeInTheDocument();
      expect(drawn).not.toBeInTheDocument();
    }
  });

  it('a payload too long for a QR code can still be copied whole', async () => {
    const payload = pixPayload(20_000);
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    renderView({ pagamento: { tipo: 'pix', qrcode: payload, titulo: 'PIX' } });
    expect(screen.getByText(QR_TOO_LONG_TEXT)).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Compartilhar PIX' }));
    expect(writeText).toHaveBeenCalledWith(payload);
  });
});
