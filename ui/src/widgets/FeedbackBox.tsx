import { Alert, List, Text } from '@mantine/core';
import { IconAlertTriangle, IconCircleCheck, IconInfoCircle, IconX } from '@tabler/icons-react';
import type { ReactNode } from 'react';
import type { FieldError } from '../core/api/ApiError';

export type FeedbackKind = 'info' | 'success' | 'warning' | 'error' | (string & {});

const LOOKS: Record<string, { color: string; icon: ReactNode }> = {
  info: { color: 'blue', icon: <IconInfoCircle /> },
  success: { color: 'green', icon: <IconCircleCheck /> },
  warning: { color: 'yellow', icon: <IconAlertTriangle /> },
};
const ERROR_LOOK = { color: 'red', icon: <IconX /> };

export interface FeedbackBoxProps {
  kind?: FeedbackKind;
  title?: string;
  message?: ReactNode;
  errors?: FieldError[];
}

/** A notice of a lasting state; any kind it does not know shows as an error. */
export function FeedbackBox({
  kind = 'error',
  title = 'Ops, há algo errado! :(',
  message,
  errors,
}: FeedbackBoxProps) {
  const look = LOOKS[kind] ?? ERROR_LOOK;
  const details = (errors ?? []).filter((item) => item?.message);
  return (
    <Alert variant="light" color={look.color} icon={look.icon} title={title} role="alert">
      {message !== undefined && <Text size="sm">{message}</Text>}
      {details.length > 0 && (
        <List size="sm" mt="xs">
          {details.map((item, index) => (
            <List.Item key={`${item.field}-${index}`}>{item.message}</List.Item>
          ))}
        </List>
      )}
    </Alert>
  );
}
