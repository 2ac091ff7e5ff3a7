import { ActionIcon, Button, Divider, Group, Stack, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconArrowUp, IconX } from '@tabler/icons-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { selectCanOrderWithoutCustomer } from '../../core/auth/authSlice';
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
  updateCustomer,
} from './customerSlice';
import type { CustomerReadyData } from './customerTypes';
import { DocumentInput } from './DocumentInput';

const FOCUS_DELAY_MS = 500;

/** The checkout step that identifies the buyer by CPF or CNPJ, registering or completing them. */
export function CustomerScreen() {
  const dispatch = useAppDispatch();
  const active = useAppSelector(selectActiveCustomer);
  const status = useAppSelector(selectCustomerStatus);
  const error = useAppSelector(selectCustomerError);
  const maySkip = useAppSelector(selectCanOrderWithoutCustomer);
  const [confirmed, setConfirmed] = useState<string | null>(active?.cpf_cnpj ?? null);
  const [digits, setDigits] = useState(onlyDigits(active?.cpf_cnpj ?? ''));
  const [ready, setReady] = useState<CustomerReadyData | null>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const busy = status === 'loading';

  useEffect(() => focusLater(inputRef, FOCUS_DELAY_MS), []);

  const finish = useCallback(() => dispatch(setPaymentRequestCustomer(false)), [dispatch]);

  const lookUp = async (document: string) => {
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
