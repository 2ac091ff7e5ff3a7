import { Button, Group, Text } from '@mantine/core';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { setPaymentRequestCustomer } from '../salesActions';
import { customerBadgeText } from './customerBadgeText';
import { clearCustomer, selectActiveCustomer } from './customerSlice';

/** The buyer at the foot of the sale summary, or the way to name one. */
export function CustomerBadge() {
  const dispatch = useAppDispatch();
  const customer = useAppSelector(selectActiveCustomer);
  if (!customer) {
    return (
      <Button variant="light" onClick={() => dispatch(setPaymentRequestCustomer(true))}>
        Informar CPF
      </Button>
    );
  }
  return (
    <Group justify="space-between" wrap="nowrap">
      <Text size="sm">{customerBadgeText(customer)}</Text>
      <Button variant="outline" size="xs" onClick={() => dispatch(clearCustomer())}>
        Alterar cadastro
      </Button>
    </Group>
  );
}
