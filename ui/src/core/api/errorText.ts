import type { FieldError } from './ApiError';
import { UNEXPECTED_ERROR_TEXT as UNEXPECTED } from './classifyFailure';

interface FailureLike {
  message?: unknown;
  errors?: unknown;
}

function asRecord(failure: unknown): FailureLike | null {
  return failure !== null && typeof failure === 'object' ? (failure as FailureLike) : null;
}

function fieldMessages(errors: unknown): string {
  if (!Array.isArray(errors)) return '';
  return errors
    .map((item) => asRecord(item)?.message)
    .filter((message): message is string | number | boolean => {
      return (
        message !== undefined && message !== null && message !== '' && typeof message !== 'object'
      );
    })
    .join('\n');
}

/** The one text shown for any failure: field messages line by line, else its message. */
export function getErrorText(failure: unknown): string;
/** The record form: the failure's message and its field errors unchanged. */
export function getErrorText(
  failure: unknown,
  asRecordForm: true,
): { message: string; errors?: FieldError[] };
export function getErrorText(
  failure: unknown,
  asRecordForm = false,
): string | { message: string; errors?: FieldError[] } {
  const record = asRecord(failure);
  const ownMessage = typeof failure === 'string' ? failure : record?.message;
  const message = typeof ownMessage === 'string' && ownMessage ? ownMessage : UNEXPECTED;
  if (asRecordForm) {
    return { message, errors: record?.errors as FieldError[] | undefined };
  }
  const details = fieldMessages(record?.errors);
  if (details) return details;
  if (typeof failure === 'string') return failure;
  return message;
}
