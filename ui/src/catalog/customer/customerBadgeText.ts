import { maskDocument } from '../../core/format/maskDocument';
import { onlyDigits } from './customerRules';
import type { Customer } from './customerTypes';

/** "Maria Silva - CPF: 529.982.247-25": first and last name, kind of document, masked document. */
export function customerBadgeText(customer: Customer): string {
  const document = maskDocument(customer.cpf_cnpj);
  const words = (customer.nome ?? '').trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return document;
  const name = words.length === 1 ? words[0] : `${words[0]} ${words[words.length - 1]}`;
  const label = onlyDigits(customer.cpf_cnpj ?? '').length === 14 ? 'CNPJ' : 'CPF';
  return `${name} - ${label}: ${document}`;
}
