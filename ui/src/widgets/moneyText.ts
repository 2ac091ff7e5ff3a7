/** Most digits before the decimals: up to R$ 999.999.999,99. */
export const MAX_WHOLE_DIGITS = 9;

// What an operator may paste: "6,60", "R$ 1.234,56", "1234.5", "1.000". A text in any other
// form ("-5", "1e9", "1,000.50", "12abc") is refused rather than read as something else.
const BRAZILIAN = /^(?:R\$\s*)?(\d{1,3}(?:\.\d{3})+|\d+)(?:,(\d{1,2}))?$/;
const DOTTED = /^(\d+)\.(\d{1,2})$/;

/** The amount a pasted text names, or null when it is not an amount or has too many digits. */
export function parsePastedAmount(pasted: string): number | null {
  const text = pasted.trim();
  // Long texts are refused before any pattern runs over them.
  if (text.length > 20) return null;
  const match = BRAZILIAN.exec(text) ?? DOTTED.exec(text);
  if (!match) return null;
  const whole = (match[1] ?? '').replace(/\./g, '');
  if (whole.replace(/^0+(?=\d)/, '').length > MAX_WHOLE_DIGITS) return null;
  const cents = (match[2] ?? '').padEnd(2, '0');
  return Number(`${whole}.${cents}`);
}

/** True while the unformatted value ("1234.5") keeps within the digits allowed. */
export function withinMoneyDigits(value: string): boolean {
  return (value.split('.')[0] ?? '').replace(/^0+(?=\d)/, '').length <= MAX_WHOLE_DIGITS;
}

/** A typed character the field takes: a digit or a decimal separator. */
export function isMoneyKey(key: string): boolean {
  return /^[\d,.]$/.test(key);
}
