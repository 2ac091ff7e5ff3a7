import { Alert, Button, Center, Group, Loader, Paper, Stack, Text } from '@mantine/core';
import { IconBan, IconCheck, IconClockHour4, IconRefresh, IconShare } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';
import { formatMoney } from '../../core/format/formatMoney';
import { showToast, useFirstFocus } from '../../widgets';
import { openConfirmation } from './confirmationDialog';
import { PaymentQrCode } from './PaymentQrCode';
import { copyText } from './copyText';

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

export const WAITING_TITLE = 'Aguardando o pagamento...';
export const CHECKING_TEXT = 'Verificando...';
export const CHECK_NOW_TEXT = 'Verificar agora';

/** "0:07", "2:35": minutes and seconds since `fromMs`. */
export function elapsedText(fromMs: number, nowMs: number): string {
  const seconds = Math.max(0, Math.floor((nowMs - fromMs) / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export const PENDING_FINISH_TEXT =
  'O pagamento ainda não foi confirmado. Se finalizar agora, o pedido continua pendente no servidor e nada será impresso neste momento. Deseja finalizar mesmo assim?';

/**
 * An order the service keeps waiting for its payment: its QR code, checked every period (and on
 * "Verificar agora") until paid. It says how long it has waited, when it checks, and that the
 * sale is not paid yet.
 */
export function WaitingPaymentView({
  order,
  busy = false,
  onRefresh,
  onCancelOrder,
  onFinish,
}: WaitingPaymentViewProps) {
  const payment = order.pagamento ?? {};
  const refresh = useRef(onRefresh);
  const checkButton = useFirstFocus<HTMLButtonElement>();
  refresh.current = onRefresh;
  const period = payment.tipo === 'pix' ? PIX_REFRESH_MS : OTHER_REFRESH_MS;
  // The order was created just before the view first showed it.
  const [shownAt] = useState(() => Date.now());
  const [now, setNow] = useState(shownAt);
  const nextCheck = useRef(shownAt + period);

  // A one-second clock: the time waited, the countdown to the next check, and that check.
  useEffect(() => {
    nextCheck.current = Date.now() + period;
    const timer = setInterval(() => {
      const at = Date.now();
      setNow(at);
      if (at >= nextCheck.current) {
        nextCheck.current = at + period;
        refresh.current();
      }
    }, 1000);
    return () => clearInterval(timer);
  }, [period, order.id]);

  const checkNow = () => {
    if (busy) return;
    nextCheck.current = Date.now() + period;
    refresh.current();
  };
  const secondsToNext = Math.max(0, Math.ceil((nextCheck.current - now) / 1000));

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
      {/* Not paid yet: information, never the green check of a finished sale. */}
      <Alert
        variant="light"
        color="blue"
        icon={<IconClockHour4 />}
        title={WAITING_TITLE}
        role="status"
        aria-live="polite"
      >
        <Group justify="space-between" wrap="nowrap" gap="sm">
          <Stack gap={2}>
            <Text size="sm">{`Pedido criado há ${elapsedText(shownAt, now)}`}</Text>
            {busy ? (
              <Group gap={6} wrap="nowrap">
                <Loader size="xs" />
                <Text size="sm" fw={700}>
                  {CHECKING_TEXT}
                </Text>
              </Group>
            ) : (
              <Text size="sm">{`Próxima verificação em ${secondsToNext} s`}</Text>
            )}
          </Stack>
          <Button
            ref={checkButton}
            variant="default"
            leftSection={<IconRefresh size={18} />}
            onClick={checkNow}
            // Not disabled: it keeps the focus, so the next Enter checks again.
            aria-disabled={busy}
            aria-keyshortcuts="Enter"
            data-autofocus
          >
            {CHECK_NOW_TEXT}
          </Button>
        </Group>
      </Alert>
      <Paper withBorder p="md" radius="md">
        <Group justify="space-between">
          <Text size="lg">Valor total:</Text>
          <Text size="lg" fw={700}>
            {formatMoney(order.valor_total)}
          </Text>
        </Group>
      </Paper>
      <Center>
        <PaymentQrCode value={payment.qrcode ?? ''} />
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
