import { getErrorText } from '../../core/api/errorText';
import { logError } from '../../core/log';
import { OrderAnswerError, OrderService } from '../order/OrderService';
import type { OrderRecord } from '../order/orderTypes';
import { isRefusal, isUnknownOutcome } from '../order/registrationOutcome';
import type { JournalEntry } from './journalTypes';

/**
 * What sending a registration again under its own key gave: the order (made then or now), the
 * service's refusal, no usable answer, or no service at all (the rest can wait).
 */
export type RegistrationOutcome =
  | { kind: 'order'; order: OrderRecord }
  | { kind: 'refused'; text: string }
  | { kind: 'unknown' }
  | { kind: 'unreachable' };

export async function resolveRegistration(entry: JournalEntry): Promise<RegistrationOutcome> {
  if (!entry.request || !entry.key) return { kind: 'unknown' };
  try {
    return {
      kind: 'order',
      order: await OrderService.register(entry.request, entry.key),
    };
  } catch (failure) {
    logError('resolveRegistration.error: ', failure);
    if (isRefusal(failure)) return { kind: 'refused', text: getErrorText(failure) };
    // No answer at all: the service is away, and the next entries would only wait as long.
    if (isUnknownOutcome(failure) && !(failure instanceof OrderAnswerError))
      return { kind: 'unreachable' };
    return { kind: 'unknown' };
  }
}
