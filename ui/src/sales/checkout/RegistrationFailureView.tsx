import { Button, Group, Paper, Stack } from '@mantine/core';
import { IconBan, IconCircleOff, IconRepeat } from '@tabler/icons-react';
import type { FieldError } from '../../core/api/ApiError';
import { FeedbackBox } from '../../widgets';
import { OutcomeHeading } from './OutcomeHeading';

export interface RegistrationError {
  message?: string;
  errors?: (FieldError | string)[];
}

/** Shown when the order went out and no answer came back. */
export const UNKNOWN_OUTCOME_TEXT =
  'O servidor não respondeu: o pedido pode já ter sido registrado. "Tentar novamente" confirma o mesmo pedido, sem registrá-lo outra vez.';

export interface RegistrationFailureViewProps {
  error: RegistrationError | string;
  /** No answer came: the order may already exist at the service. */
  outcomeUnknown?: boolean;
  onCancel: () => void;
  onRetry: () => void;
}

/** The order was not registered: the service's message and field errors, give up or retry. */
export function RegistrationFailureView({
  error,
  outcomeUnknown = false,
  onCancel,
  onRetry,
}: RegistrationFailureViewProps) {
  const record = typeof error === 'string' ? { message: error } : error;
  // A field error is shown by its message, or by the field's name when it has none; a plain
  // text entry as it stands.
  const details = (record.errors ?? []).map((item, index) =>
    typeof item === 'string'
      ? { field: String(index), message: item }
      : { field: item.field, message: item.message || item.field },
  );
  return (
    <Stack gap="lg">
      <OutcomeHeading color="red" icon={<IconCircleOff size={40} />}>
        Não foi possível registrar a venda!
      </OutcomeHeading>
      <Paper withBorder p="md" radius="md">
        <FeedbackBox
          kind="error"
          title="Ops, algo deu errado! :("
          message={record.message}
          errors={details}
        />
      </Paper>
      {outcomeUnknown && (
        <FeedbackBox kind="warning" title="Atenção!" message={UNKNOWN_OUTCOME_TEXT} />
      )}
      <Group grow>
        <Button size="lg" color="red" leftSection={<IconBan />} onClick={onCancel}>
          Cancelar venda
        </Button>
        <Button size="lg" color="green" leftSection={<IconRepeat />} onClick={onRetry}>
          Tentar novamente
        </Button>
      </Group>
    </Stack>
  );
}
