import { patternFormatter } from 'react-number-format';

const CPF_PATTERN = '###.###.###-##';
const CNPJ_PATTERN = '##.###.###/####-##';

/** Display text of a CPF (11 digits) or CNPJ (14 digits); anything else is left as given. */
export function maskDocument(value: string | number | null | undefined): string {
  if (value === null || value === undefined || value === '') return '';
  const text = String(value);
  const digits = text.replace(/\D/g, '');
  if (digits.length === 11) return patternFormatter(digits, { format: CPF_PATTERN });
  if (digits.length === 14) return patternFormatter(digits, { format: CNPJ_PATTERN });
  return text;
}
