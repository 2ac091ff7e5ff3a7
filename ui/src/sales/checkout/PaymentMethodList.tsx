import { Card, Group, Stack, Text, Title, UnstyledButton } from '@mantine/core';
import { IconChevronRight, IconCreditCard } from '@tabler/icons-react';
import { useId, useMemo, useRef } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { FeedbackBox, useFirstFocus } from '../../widgets';
import { dialogIsOnTop, KeyHint, useFunctionKeys } from '../../widgets/functionKeys';
import { selectPaymentMethods, setPaymentAmountTotal } from '../payment/paymentSlice';
import type { PaymentMethod } from '../payment/paymentTypes';
import { chooseCardMethod, isCardMethod } from './cardChoiceSlice';
import { methodKeys } from './methodKeys';
import { OFFLINE_PAYMENT_TYPES } from '../offline/sellOffline';
import { useOfflineReserveInUse } from '../offline/useOfflineReserveInUse';

export const OFFLINE_METHOD_TEXT = 'Indisponível sem conexão';

/**
 * "Forma de Pagamento": picking a method (or pressing its key: F7 cash, F8 credit, F9 debit,
 * F10 instant transfer) records the whole amount as paid with it, after the cash dialog or the
 * card amount's confirmation. The first method has the focus. The list grows with its
 * methods instead of scrolling inside the checkout, which scrolls as a whole when it must.
 */
export function PaymentMethodList({ onCash }: { onCash: (method: PaymentMethod) => void }) {
  const dispatch = useAppDispatch();
  const methods = useAppSelector(selectPaymentMethods);
  const keys = useMemo(() => methodKeys(methods), [methods]);
  const card = useRef<HTMLDivElement>(null);
  const offlineNoteId = useId();
  const firstMethod = useFirstFocus<HTMLButtonElement>(methods.length > 0);
  // Offline, a method that needs the service (PIX) is shown, but cannot be picked.
  const offline = useOfflineReserveInUse() !== null;
  const unavailable = (method: PaymentMethod) =>
    offline && !OFFLINE_PAYMENT_TYPES.includes(method.type);

  const pick = (method: PaymentMethod) => {
    if (unavailable(method)) return;
    if (method.type === 'cash') onCash(method);
    // A card sale waits for the operator to confirm the amount charged on the machine.
    else if (isCardMethod(method)) dispatch(chooseCardMethod(method));
    else void dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true }));
  };
  // Only while the checkout is the one dialog open: not under the cash dialog it opened.
  useFunctionKeys(
    methods.flatMap((method) => {
      const key = keys.get(method.id);
      return key ? [{ key, action: () => pick(method), enabled: true }] : [];
    }),
    () => dialogIsOnTop(card),
  );

  return (
    <Card withBorder radius="md" padding="md" ref={card}>
      <Title order={4}>Forma de Pagamento</Title>
      <Text c="dimmed" size="sm" mb="sm">
        Selecione a forma de pagamento desejada.
      </Text>
      {methods.length === 0 ? (
        <FeedbackBox
          kind="error"
          title="Pagamento indisponível! :("
          message="Nenhuma forma de pagamento foi habilitada para este PDV."
        />
      ) : (
        <Stack gap="xs">
          {methods.map((method, index) => {
            const key = keys.get(method.id);
            return (
              <UnstyledButton
                key={method.id}
                ref={index === 0 ? firstMethod : undefined}
                // The checkout opens on it, never on its close control.
                data-autofocus={index === 0 || undefined}
                onClick={() => pick(method)}
                disabled={unavailable(method)}
                aria-describedby={unavailable(method) ? offlineNoteId : undefined}
                px="md"
                py="sm"
                mih={52}
                aria-keyshortcuts={key}
                style={{
                  border: '1px solid var(--mantine-color-default-border)',
                  borderRadius: 'var(--mantine-radius-md)',
                }}
              >
                <Group justify="space-between" wrap="nowrap">
                  <Group gap="sm" wrap="nowrap">
                    <IconCreditCard aria-hidden />
                    <Text size="lg" fw={500} c={unavailable(method) ? 'dimmed' : undefined}>
                      {method.title}
                    </Text>
                    {unavailable(method) && (
                      <Text size="sm" id={offlineNoteId}>
                        {OFFLINE_METHOD_TEXT}
                      </Text>
                    )}
                  </Group>
                  <Group gap="xs" wrap="nowrap">
                    {key && <KeyHint keyName={key} />}
                    <IconChevronRight aria-hidden />
                  </Group>
                </Group>
              </UnstyledButton>
            );
          })}
        </Stack>
      )}
    </Card>
  );
}
