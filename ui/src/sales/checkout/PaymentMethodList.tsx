import { Card, Group, ScrollArea, Stack, Text, Title, UnstyledButton } from '@mantine/core';
import { useMediaQuery, useViewportSize } from '@mantine/hooks';
import { IconChevronRight, IconCreditCard } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { FeedbackBox } from '../../widgets';
import { selectPaymentMethods, setPaymentAmountTotal } from '../payment/paymentSlice';
import type { PaymentMethod } from '../payment/paymentTypes';

/** "Forma de Pagamento": picking a method records the whole amount as paid with it. */
export function PaymentMethodList({ onCash }: { onCash: (method: PaymentMethod) => void }) {
  const dispatch = useAppDispatch();
  const methods = useAppSelector(selectPaymentMethods);
  const { height } = useViewportSize();
  const wide = useMediaQuery('(min-width: 75em)');
  const listHeight = Math.round(height * (wide ? 0.3 : 0.4));

  const pick = (method: PaymentMethod) => {
    if (method.type === 'cash') onCash(method);
    else void dispatch(setPaymentAmountTotal({ method, installments: 1, isPaid: true }));
  };

  return (
    <Card withBorder radius="md" padding="md">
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
        <ScrollArea h={listHeight} type="auto" offsetScrollbars>
          <Stack gap="xs">
            {methods.map((method) => (
              <UnstyledButton
                key={method.id}
                onClick={() => pick(method)}
                p="md"
                mih={56}
                style={{
                  border: '1px solid var(--mantine-color-default-border)',
                  borderRadius: 'var(--mantine-radius-md)',
                }}
              >
                <Group justify="space-between" wrap="nowrap">
                  <Group gap="sm" wrap="nowrap">
                    <IconCreditCard />
                    <Text size="lg" fw={500}>
                      {method.title}
                    </Text>
                  </Group>
                  <IconChevronRight />
                </Group>
              </UnstyledButton>
            ))}
          </Stack>
        </ScrollArea>
      )}
    </Card>
  );
}
