import type { FunctionKey } from '../../widgets/functionKeys';
import type { PaymentMethod } from '../payment/paymentTypes';

/** The checkout key of each kind of payment option. */
const KEY_OF_TYPE: Record<string, FunctionKey> = {
  cash: 'F7',
  creditcard: 'F8',
  debitcard: 'F9',
  pix: 'F10',
};

/**
 * The key of each offered method, by method id: the first method of each kind gets its kind's
 * key; kinds without a key, and further methods of a kind, are picked by Tab and Enter.
 */
export function methodKeys(
  methods: readonly PaymentMethod[],
): Map<PaymentMethod['id'], FunctionKey> {
  const keys = new Map<PaymentMethod['id'], FunctionKey>();
  const taken = new Set<FunctionKey>();
  for (const method of methods) {
    const key = KEY_OF_TYPE[method.type];
    if (key === undefined || taken.has(key)) continue;
    taken.add(key);
    keys.set(method.id, key);
  }
  return keys;
}
