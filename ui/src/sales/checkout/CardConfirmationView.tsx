import { Button, Card, Group, Stack, Text, Title } from '@mantine/core';
import { IconCheck, IconChevronLeft, IconCreditCard } from '@tabler/icons-react';
import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { useFirstFocus } from '../../widgets';
import { setPaymentAmountTotal } from '../payment/paymentSlice';
import { cardKindText, dropCardChoice, selectCardCharge } from './cardChoiceSlice';
import { percentText } from './saleTexts';

export const CARD_CONFIRM_TEXT = 'Confirmar';
export const CARD_BACK_TEXT = 'Voltar';

/**
 * The amount to charge on the card machine, before anything is recorded: "Confirmar" (Enter,
 * focused) records the payment, "Voltar" (Escape) returns to the methods. A stray function key
 * therefore never sells by card.
 */
export function CardConfirmationView() {
  const dispatch = useAppDispatch();
  const charge = useAppSelector(selectCardCharge);
  const [sent, setSent] = useState(false);
  const confirm = useFirstFocus<HTMLButtonElement>(charge !== null);
  if (!charge) return null;

  const record = () => {
    if (sent) return;
    setSent(true);
    void dispatch(setPaymentAmountTotal({ method: charge.method, installments: 1, isPaid: true }));
  };

  return (
    <Card withBorder radius="md" padding="lg" aria-label="Pagamento no cartão">
      <Stack align="center" gap="md">
        <IconCreditCard size={48} stroke={1.5} aria-hidden />
        <Title order={3} ta="center" fw={500} lh={1.3}>
          Cobre{' '}
          <Text span inherit fz={44} fw={800} style={{ whiteSpace: 'nowrap' }}>
            {formatMoney(charge.total)}
          </Text>{' '}
          no {cardKindText(charge.method)}
        </Title>
        {charge.fee > 0 && (
          <Stack gap={4} w="100%" maw={420}>
            <Group justify="space-between">
              <Text>Total da venda</Text>
              <Text>{formatMoney(charge.saleTotal)}</Text>
            </Group>
            <Group justify="space-between">
              <Text>{`Taxa do cartão (${percentText(charge.method.fee)}%)`}</Text>
              <Text aria-label="Taxa do cartão">{formatMoney(charge.fee)}</Text>
            </Group>
            <Group justify="space-between">
              <Text fw={700}>Total com taxa</Text>
              <Text fw={700}>{formatMoney(charge.total)}</Text>
            </Group>
          </Stack>
        )}
        <Group grow w="100%">
          <Button
            size="lg"
            variant="default"
            leftSection={<IconChevronLeft />}
            onClick={() => dispatch(dropCardChoice())}
            disabled={sent}
            aria-keyshortcuts="Escape"
          >
            {CARD_BACK_TEXT}
          </Button>
          <Button
            ref={confirm}
            size="lg"
            color="green"
            leftSection={<IconCheck />}
            onClick={record}
            loading={sent}
            data-autofocus
            aria-keyshortcuts="Enter"
          >
            {CARD_CONFIRM_TEXT}
          </Button>
        </Group>
      </Stack>
    </Card>
  );
}
