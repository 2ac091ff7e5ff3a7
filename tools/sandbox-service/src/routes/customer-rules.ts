import type { FieldError } from '../http/reply.ts';
import type { Customer } from '../state/types.ts';

export const digitsOf = (text: string): string => text.replace(/\D/g, '');

function checkDigit(digits: string, weights: number[]): number {
  const sum = weights.reduce((acc, w, i) => acc + w * Number(digits[i]), 0);
  const r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

/** CPF (11 digits) or CNPJ (14 digits) with valid check digits. */
export function isValidDocument(text: string): boolean {
  const d = digitsOf(text);
  if (/^(\d)\1*$/.test(d)) return false;
  if (d.length === 11) {
    return (
      checkDigit(d, [10, 9, 8, 7, 6, 5, 4, 3, 2]) === Number(d[9]) &&
      checkDigit(d, [11, 10, 9, 8, 7, 6, 5, 4, 3, 2]) === Number(d[10])
    );
  }
  if (d.length === 14) {
    return (
      checkDigit(d, [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]) === Number(d[12]) &&
      checkDigit(d, [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]) === Number(d[13])
    );
  }
  return false;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Field errors of the optional contact members: name, mobile and e-mail. */
export function contactErrors(body: Record<string, unknown>): FieldError[] {
  const errors: FieldError[] = [];
  for (const field of ['nome', 'email', 'celular']) {
    if (body[field] !== undefined && body[field] !== null && typeof body[field] !== 'string')
      errors.push({ field, message: `O campo ${field} deve ser um texto.` });
  }
  const nome = typeof body.nome === 'string' ? body.nome.trim() : '';
  if (nome !== '' && nome.split(/\s+/).length < 2)
    errors.push({ field: 'nome', message: 'Informe o nome e sobrenome!' });
  const celular = typeof body.celular === 'string' ? digitsOf(body.celular) : '';
  if (celular !== '' && (celular.length < 10 || celular.length > 11))
    errors.push({ field: 'celular', message: 'Informe um número de celular válido!' });
  const email = typeof body.email === 'string' ? body.email.trim() : '';
  if (email !== '' && !EMAIL.test(email))
    errors.push({ field: 'email', message: 'Informe um e-mail válido!' });
  return errors;
}

const text = (v: unknown): string => (typeof v === 'string' ? v.trim() : '');

// A registration stays open to the terminal until name, mobile and e-mail are all filled in.
export const isIncomplete = (c: Customer): boolean =>
  c.nome === '' || c.email === '' || c.celular === '';

/** Why a registration body cannot become a new customer: none when it can. */
export function registrationErrors(
  customers: readonly Customer[],
  body: Record<string, unknown>,
): FieldError[] {
  const errors = contactErrors(body);
  const document = typeof body.cpf_cnpj === 'string' ? body.cpf_cnpj : '';
  if (!isValidDocument(document))
    errors.unshift({ field: 'cpf_cnpj', message: 'O CPF/CNPJ informado é inválido!' });
  else if (customers.some((c) => digitsOf(c.cpf_cnpj) === digitsOf(document)))
    errors.unshift({ field: 'cpf_cnpj', message: 'Já existe um cadastro com este CPF/CNPJ!' });
  if (text(body.nome) === '') errors.push({ field: 'nome', message: 'Informe o nome!' });
  return errors;
}

/** The customer a checked registration body makes, under the given id. */
export function customerOf(id: number, body: Record<string, unknown>): Customer {
  const customer: Customer = {
    id,
    cpf_cnpj: digitsOf(text(body.cpf_cnpj)),
    nome: text(body.nome),
    email: text(body.email),
    celular: digitsOf(text(body.celular)),
    atualizavel: false,
  };
  customer.atualizavel = isIncomplete(customer);
  return customer;
}
