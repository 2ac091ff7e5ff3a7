import { ApiError } from '../../core/api/ApiError';
import { UNEXPECTED_ERROR_TEXT } from '../../core/api/classifyFailure';
import { OrderAnswerError } from './OrderService';

// No answer came, so the service may have created the order.
const UNKNOWN_OUTCOME_CODES = ['timeout_error', 'network_error'];

/**
 * The order creation failed in a way that leaves the service's side unknown: the answer was
 * lost or late, or it came without an order. Sending it again under its key settles it.
 */
export function isUnknownOutcome(failure: unknown): boolean {
  return (
    failure instanceof OrderAnswerError ||
    (failure instanceof ApiError && UNKNOWN_OUTCOME_CODES.includes(failure.code ?? ''))
  );
}

const REFUSAL_CODES = ['bad_request', 'forbidden', 'not_found'];

/**
 * The service answered and refused the order with its reasons: sending it again would be
 * refused again. A server error, an expired session or a gateway's page is not a refusal: the
 * order may exist, and the next sending under its key tells.
 */
export function isRefusal(failure: unknown): boolean {
  if (!(failure instanceof ApiError) || isUnknownOutcome(failure)) return false;
  if (REFUSAL_CODES.includes(failure.code ?? '')) return true;
  // 409, 422...: the service's own message; a 502's page gives only the generic text.
  return failure.code === undefined && failure.message !== UNEXPECTED_ERROR_TEXT;
}
