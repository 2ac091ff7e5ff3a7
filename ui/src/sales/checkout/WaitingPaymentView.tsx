import { Box, Button, Center, Group, Paper, Stack, Text } from '@mantine/core';
import { IconBan, IconCheck, IconShare } from '@tabler/icons-react';
import { QRCodeSVG } from 'qrcode.react';
import { useEffect, useRef } from 'react';
import { formatMoney } from '../../core/format/formatMoney';
import { showToast } from '../../widgets';
import { openConfirmation } from './confirmationDialog';
import { copyText } from './copyText';
import { OutcomeHeading } from './OutcomeHeading';

/** Refresh periods of a pending order: an instant transfer is paid within seconds. */
export const PIX_REFRESH_MS = 10_000;
export const OTHER_REFRESH_MS = 60_000;

export interface PendingOrder {
  id?: number;
  valor_total?: number;
  pagamento?: { tipo?: string; qrcode?: string; titulo?: string } | null;
}

export interface WaitingPaymentViewProps {
  order: PendingOrder;
  /** A refresh or cancellation runs: its answer decides what comes next. */
  busy?: boolean;
  onRefresh: () => void;
  onCancelOrder: () => void;
  onFinish: () => void;
}

export const PENDING_FINISH_TEXT =
  'O pagamento ainda não foi confirmado. Se finalizar agora, o pedido continua pendente no servidor e nada será impresso neste momento. Deseja finalizar mesmo assim?';

/** An order the service keeps waiting for its payment: its QR code, refreshed until paid. */
export function WaitingPaymentView({
  order,
  busy = false,
  onRefresh,
  onCancelOrder,
  onFinish,
}: WaitingPaymentViewProps) {
  const payment = order.pagamento ?? {};
  const refresh = useRef(onRefresh);
  refresh.current = onRefresh;
  const period = payment.tipo === 'pix' ? PIX_REFRESH_MS : OTHER_REFRESH_MS;

  useEffect(() => {
    const timer = setInterval(() => refresh.current(), period);
    return () => clearInterval(timer);
  }, [period, order.id]);

  const share = async () => {
    const copied = await copyText(payment.qrcode ?? '');
    showToast(
      copied
        ? {
            kind: 'success',
            message: 'Pedido de pagamento copiado! Cole-o na conversa com o comprador.',
          }
        : { kind: 'error', message: 'Não foi possível copiar o pedido de pagamento!' },
    );
  };

  const confirmCancel = () =>
    openConfirmation({
      title: 'Cancelamento de Pedido',
      message: 'Tem certeza que deseja cancelar o pedido?',
      colorScheme: 'danger',
      buttonConfirm: { text: 'Confirmar' },
      buttonCancel: { text: 'Fechar' },
      onConfirm: onCancelOrder,
    });

  // Leaving a pending order is allowed (it stays pending at the service), but never by a slip.
  const confirmFinish = () =>
    openConfirmation({
      title: 'Pagamento pendente',
      message: PENDING_FINISH_TEXT,
      colorScheme: 'warning',
      buttonConfirm: { text: 'Finalizar', colorScheme: 'warning' },
      buttonCancel: { text: 'Aguardar', colorScheme: 'default' },
      onConfirm: onFinish,
    });

  return (
    <Stack gap="md">
      <OutcomeHeading color="green" icon={<IconCheck size={40} />}>
        Pedido aguardando pagamento!
      </OutcomeHeading>
      <Paper withBorder p="md" radius="md">
        <Group justify="space-between">
          <Text size="lg">Valor total:</Text>
          <Text size="lg" fw={700}>
            {formatMoney(order.valor_total)}
          </Text>
        </Group>
      </Paper>
      <Center>
        <Box bg="white" p="sm" style={{ lineHeight: 0 }}>
          <QRCodeSVG
            value={payment.qrcode ?? ''}
            size={200}
            bgColor="#ffffff"
            aria-label="QR code do pagamento"
          />
        </Box>
      </Center>
      <Button size="lg" variant="outline" leftSection={<IconShare />} onClick={() => void share()}>
        {`Compartilhar ${payment.titulo ?? ''}`.trim()}
      </Button>
      <Group grow>
        <Button
          size="lg"
          color="red"
          leftSection={<IconBan />}
          disabled={busy}
          onClick={confirmCancel}
        >
          Cancelar venda
        </Button>
        <Button
          size="lg"
          color="green"
          leftSection={<IconCheck />}
          disabled={busy}
          onClick={confirmFinish}
        >
          Finalizar
        </Button>
      </Group>
    </Stack>
  );
}
