const CPF_PATTERN = '###.###.###-##';
const CNPJ_PATTERN = '##.###.###/####-##';

/** The digits in the pattern's '#' places, the pattern's other characters between them. */
function fillPattern(digits: string, pattern: string): string {
  let next = 0;
  return pattern.replace(/#/g, () => digits[next++]);
}

/** Display text of a CPF (11 digits) or CNPJ (14 digits); anything else is left as given. */
export function maskDocument(value: string | number | null | undefined): string {
  if (value === null || value === undefined || value === '') return '';
  const text = String(value);
  const digits = text.replace(/\D/g, '');
  if (digits.length === 11) return fillPattern(digits, CPF_PATTERN);
  if (digits.length === 14) return fillPattern(digits, CNPJ_PATTERN);
  return text;
}
