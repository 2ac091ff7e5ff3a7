import { ActionIcon, Button, Divider, Group, Stack, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconArrowUp, IconX } from '@tabler/icons-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { selectCanOrderWithoutCustomer } from '../../core/auth/authSlice';
import { useOfflineReserveInUse } from '../../sales/offline/useOfflineReserveInUse';
import { BusyButton, FeedbackBox } from '../../widgets';
import { setPaymentRequestCustomer } from '../salesActions';
import { focusLater } from './focusLater';
import { CustomerForm } from './CustomerForm';
import { isValidDocument, onlyDigits } from './customerRules';
import {
  clearCustomer,
  findCustomer,
  registerCustomer,
  selectActiveCustomer,
  selectCustomerError,
  selectCustomerStatus,
  takeTypedCustomer,
  updateCustomer,
} from './customerSlice';
import type { CustomerReadyData } from './customerTypes';
import { DocumentInput } from './DocumentInput';
import { OFFLINE_CUSTOMER_TEXT } from './typedCustomer';

const FOCUS_DELAY_MS = 500;

/**
 * The checkout step that identifies the buyer by CPF or CNPJ, registering or completing them.
 * Selling offline, the buyer is taken as typed and registered when the sale is sent.
 */
export function CustomerScreen() {
  const dispatch = useAppDispatch();
  const active = useAppSelector(selectActiveCustomer);
  const status = useAppSelector(selectCustomerStatus);
  const error = useAppSelector(selectCustomerError);
  const maySkip = useAppSelector(selectCanOrderWithoutCustomer);
  const offline = useOfflineReserveInUse() !== null;
  const [confirmed, setConfirmed] = useState<string | null>(active?.cpf_cnpj ?? null);
  const [digits, setDigits] = useState(onlyDigits(active?.cpf_cnpj ?? ''));
  const [ready, setReady] = useState<CustomerReadyData | null>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const busy = status === 'loading';

  useEffect(() => focusLater(inputRef, FOCUS_DELAY_MS), []);

  const finish = useCallback(() => dispatch(setPaymentRequestCustomer(false)), [dispatch]);

  const lookUp = async (document: string) => {
    // No service to ask: the form takes the buyer as a new one.
    if (offline) {
      dispatch(clearCustomer());
      setConfirmed(document);
      return;
    }
    try {
      const found = await dispatch(findCustomer({ document })).unwrap();
      // A registration the terminal may not complete identifies the buyer as it stands.
      if (found && found.atualizavel !== true) {
        finish();
        return;
      }
      setConfirmed(found?.cpf_cnpj ?? document);
    } catch {
      // The error box shows the failure; the field keeps what was typed.
    }
  };

  const changeDigits = (value: string) => {
    setDigits(value);
    if (isValidDocument(value) && value !== onlyDigits(confirmed ?? '')) void lookUp(value);
  };

  const enter = () => {
    if (isValidDocument(digits)) void lookUp(digits);
    else
      notifications.show({
        color: 'red',
        message: 'O número informado não é um CPF ou CNPJ válido!',
      });
  };

  const clear = () => {
    setConfirmed(null);
    setReady(null);
    dispatch(clearCustomer());
    setDigits('');
    inputRef.current?.focus();
  };

  const confirm = async () => {
    if (!ready) return;
    if (offline) {
      // A registration found before the network went down stays as it stands.
      if (active?.id === undefined) dispatch(takeTypedCustomer(ready));
      finish();
      return;
    }
    try {
      if (active?.atualizavel === true && active.id !== undefined) {
        await dispatch(updateCustomer({ ...ready, id: active.id })).unwrap();
      } else if (!active) {
        await dispatch(registerCustomer(ready)).unwrap();
      }
      finish();
    } catch {
      // The error box shows the failure; the operator may try again.
    }
  };

  return (
    <Stack h="100%">
      <Group wrap="nowrap">
        <DocumentInput
          digits={digits}
          disabled={confirmed !== null || busy}
          inputRef={inputRef}
          onDigitsChange={changeDigits}
          onEnter={enter}
        />
        {(confirmed !== null || busy) && (
          <ActionIcon color="red" size="xl" aria-label="Limpar documento" onClick={clear}>
            <IconX />
          </ActionIcon>
        )}
      </Group>
      {offline && <Text size="sm">{OFFLINE_CUSTOMER_TEXT}</Text>}
      {status === 'error' && (
        <FeedbackBox kind="error" title={error || 'Ocorreu um erro inesperado!'} />
      )}
      {confirmed !== null ? (
        <CustomerForm
          key={confirmed}
          customer={active}
          document={confirmed}
          onReadyChange={setReady}
        />
      ) : (
        <Stack align="center" gap="xs" c="dimmed">
          <IconArrowUp />
          <Text>Digite o CPF ou CNPJ do comprador</Text>
        </Stack>
      )}
      <Divider mt="auto" />
      <Group justify="space-between">
        {maySkip ? (
          <Button variant="subtle" disabled={busy} onClick={finish}>
            CANCELAR
          </Button>
        ) : (
          <span />
        )}
        <BusyButton color="green" busy={busy} disabled={!ready} onClick={() => void confirm()}>
          CONFIRMAR
        </BusyButton>
      </Group>
    </Stack>
  );
}
