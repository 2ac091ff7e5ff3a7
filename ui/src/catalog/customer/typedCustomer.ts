import type { Customer, CustomerReadyData } from './customerTypes';

/** Said on the customer step while selling offline: the buyer is not looked up. */
export const OFFLINE_CUSTOMER_TEXT =
  'Sem conexão: o cliente será registrado quando a venda for enviada.';

/** A buyer taken as typed: no id, since the service has not registered them yet. */
export function typedCustomerOf({ document, name, email, phone }: CustomerReadyData): Customer {
  return { cpf_cnpj: document, nome: name, email, celular: phone };
}

/** True for a buyer typed at the counter and not yet registered with the service. */
export function isTypedCustomer(customer: Customer | null): boolean {
  return customer !== null && customer.id === undefined && Boolean(customer.nome);
}
