import { asRecord, withAccount, type ServiceContext } from '../http/context.ts';
import { badRequest, forbidden, notFound, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import {
  contactErrors,
  customerOf,
  digitsOf,
  isIncomplete,
  registrationErrors,
} from './customer-rules.ts';
import { presentCustomer } from './present.ts';

const text = (v: unknown): string => (typeof v === 'string' ? v.trim() : '');

const findCustomers = withAccount((ctx) => {
  const document = digitsOf(ctx.query.get('cpf_cnpj') ?? '');
  const email = (ctx.query.get('email') ?? '').trim().toLowerCase();
  if (document === '' && email === '') {
    const message = 'Informe um CPF/CNPJ ou e-mail para buscar o cadastro!';
    return badRequest(message, [{ field: 'cpf_cnpj', message }]);
  }
  const found = ctx.state.customers.filter(
    (c) =>
      (document === '' || digitsOf(c.cpf_cnpj) === document) &&
      (email === '' || c.email.toLowerCase() === email),
  );
  return ok(found.map(presentCustomer));
});

const registerCustomer = withAccount((ctx) => {
  const body = asRecord(ctx.body) ?? {};
  const errors = registrationErrors(ctx.state.customers, body);
  if (errors.length > 0) return badRequest('Não foi possível registrar o cadastro.', errors);
  const customer = customerOf(ctx.state.nextCustomerId++, body);
  ctx.state.customers.push(customer);
  return ok(presentCustomer(customer), 201);
});

const updateCustomer = withAccount((ctx, params) => {
  const customer = ctx.state.customers.find((c) => c.id === Number(params.id));
  if (!customer) return notFound('Cadastro não encontrado!');
  if (!customer.atualizavel) return forbidden('Este cadastro não pode ser alterado pelo PDV!');
  const body = asRecord(ctx.body) ?? {};
  const errors = contactErrors(body);
  if (errors.length > 0) return badRequest('Não foi possível atualizar o cadastro.', errors);
  if (text(body.nome) !== '') customer.nome = text(body.nome);
  if (text(body.email) !== '') customer.email = text(body.email);
  if (text(body.celular) !== '') customer.celular = digitsOf(text(body.celular));
  customer.atualizavel = isIncomplete(customer);
  return ok(presentCustomer(customer));
});

export const customerRoutes: Route<ServiceContext>[] = [
  { method: 'GET', pattern: '/cadastros', handle: findCustomers },
  { method: 'POST', pattern: '/cadastros', handle: registerCustomer },
  { method: 'PATCH', pattern: '/cadastros/:id', handle: updateCustomer },
];
