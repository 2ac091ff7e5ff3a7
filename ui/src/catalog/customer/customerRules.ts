// Acceptance rules of the customer's document, name, mobile number and e-mail.

const onlyDigits = (value: string) => value.replace(/\D/g, '');

function checkDigit(digits: number[], weights: number[]): number {
  const sum = weights.reduce((total, weight, index) => total + digits[index] * weight, 0);
  const rest = sum % 11;
  return rest < 2 ? 0 : 11 - rest;
}

function hasCheckDigits(text: string, firstWeights: number[], secondWeights: number[]): boolean {
  // A number of one repeated digit passes the arithmetic but is never issued.
  if (/^(\d)\1*$/.test(text)) return false;
  const digits = [...text].map(Number);
  const first = checkDigit(digits, firstWeights);
  const second = checkDigit(digits, secondWeights);
  return digits[firstWeights.length] === first && digits[secondWeights.length] === second;
}

const CPF_FIRST = [10, 9, 8, 7, 6, 5, 4, 3, 2];
const CPF_SECOND = [11, 10, 9, 8, 7, 6, 5, 4, 3, 2];
const CNPJ_FIRST = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2];
const CNPJ_SECOND = [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2];

/** A valid CPF (11 digits) or CNPJ (14 digits), punctuation ignored. */
export function isValidDocument(value: string | null | undefined): boolean {
  const digits = onlyDigits(value ?? '');
  if (digits.length === 11) return hasCheckDigits(digits, CPF_FIRST, CPF_SECOND);
  if (digits.length === 14) return hasCheckDigits(digits, CNPJ_FIRST, CNPJ_SECOND);
  return false;
}

/** At least two words separated by single spaces. */
export function isValidName(value: string): boolean {
  const parts = value.trim().split(' ');
  return parts.length >= 2 && parts.every((part) => part.length > 0);
}

/** 10 or 11 digits, punctuation ignored. */
export function isValidMobile(value: string): boolean {
  const length = onlyDigits(value).length;
  return length === 10 || length === 11;
}

export function isValidEmail(value: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(value);
}

export { onlyDigits };
