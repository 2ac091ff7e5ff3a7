import { Button, Stack } from '@mantine/core';
import type { ReactNode } from 'react';
import type { FieldError } from '../core/api/ApiError';
import { FeedbackBox, type FeedbackKind } from './FeedbackBox';

export type PanelError = string | { message?: string; errors?: FieldError[] } | null | undefined;

export interface FeedbackPanelProps {
  kind?: FeedbackKind;
  title?: string;
  message?: ReactNode;
  /** Shown instead of the message: the text itself, or its message and field errors. */
  error?: PanelError;
  buttonLabel?: string;
  buttonIcon?: ReactNode;
  onButtonClick?: () => void;
}

export function FeedbackPanel({
  kind,
  title,
  message,
  error,
  buttonLabel,
  buttonIcon,
  onButtonClick,
}: FeedbackPanelProps) {
  const fromError =
    typeof error === 'string'
      ? { message: error, errors: undefined }
      : error
        ? { message: error.message, errors: error.errors }
        : { message, errors: undefined };
  return (
    <Stack gap="sm">
      <FeedbackBox
        kind={kind}
        title={title}
        message={fromError.message}
        errors={fromError.errors}
      />
      {buttonLabel && (
        <Button fullWidth leftSection={buttonIcon} onClick={onButtonClick}>
          {buttonLabel}
        </Button>
      )}
    </Stack>
  );
}
