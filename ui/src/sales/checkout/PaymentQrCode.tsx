import { Alert, Box } from '@mantine/core';
import { IconAlertTriangle } from '@tabler/icons-react';
import { QRCodeSVG } from 'qrcode.react';
import { Component, type ReactNode } from 'react';

export const QR_TOO_LONG_TEXT = 'O código PIX é grande demais para ser exibido.';

/**
 * Bytes a QR code holds at most (version 40, error correction L, byte mode): a longer payment
 * request cannot be drawn, however it is encoded.
 */
export const QR_MAX_BYTES = 2953;

function fitsQrCode(value: string): boolean {
  return new TextEncoder().encode(value).length <= QR_MAX_BYTES;
}

function TooLongNotice() {
  return (
    <Alert variant="light" color="yellow" icon={<IconAlertTriangle />} role="status">
      {QR_TOO_LONG_TEXT}
    </Alert>
  );
}

/** Whatever the encoder refuses is told, never a broken payment screen. */
class QrFailureBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? <TooLongNotice /> : this.props.children;
  }
}

/**
 * The payment request's QR code; a request too long for one is told as such (the copy button
 * beside it still shares the request).
 */
export function PaymentQrCode({ value }: { value: string }) {
  if (!fitsQrCode(value)) return <TooLongNotice />;
  return (
    <QrFailureBoundary key={value}>
      <Box bg="white" p="sm" style={{ lineHeight: 0 }}>
        <QRCodeSVG value={value} size={200} bgColor="#ffffff" aria-label="QR code do pagamento" />
      </Box>
    </QrFailureBoundary>
  );
}
