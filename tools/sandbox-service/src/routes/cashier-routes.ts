import {
  asNumber,
  asRecord,
  round2,
  withAccount,
  type AccountHandler,
  type ServiceContext,
} from '../http/context.ts';
import { badRequest, forbidden, invalidField, ok } from '../http/reply.ts';
import type { Route } from '../http/router.ts';
import {
  addEntry,
  ENTRY_ADDITION,
  ENTRY_CLOSING,
  ENTRY_WITHDRAWAL,
  openRegister,
  openRegisterOf,
  presentBalance,
  presentStatement,
} from '../state/cash-register.ts';
import { formatDateTime } from '../state/dates.ts';
import { readCount } from './counted-close.ts';

/** Only points of sale with cash register control have a register. */
function withCashier(handler: AccountHandler) {
  return withAccount((ctx, params, account) =>
    account.user.features.cashier === 'yes'
      ? handler(ctx, params, account)
      : forbidden('PDV não possui controle de caixa ativo!'),
  );
}

const granted = (value: string | undefined): boolean => value === 'yes' || value === 'yesWithPIN';

function readAmount(body: unknown, allowZero: boolean): number | null {
  const valor = asNumber(asRecord(body)?.valor);
  if (!Number.isFinite(valor) || valor < 0 || (!allowZero && valor === 0)) return null;
  return round2(valor);
}

const INVALID_AMOUNT = 'Informe um valor válido!';
const REGISTER_CLOSED = 'O caixa está fechado!';

const balance = withCashier((ctx, _p, account) =>
  ok(presentBalance(ctx.state.cashRegisters.get(account.usuario))),
);

const statement = withCashier((ctx, _p, account) =>
  ok(presentStatement(ctx.state.cashRegisters.get(account.usuario))),
);

const open = withCashier((ctx, _p, account) => {
  if (openRegisterOf(ctx.state, account.usuario)) return badRequest('O caixa já está aberto!');
  const amount = readAmount(ctx.body, true);
  if (amount === null) return invalidField('valor', INVALID_AMOUNT);
  return ok(presentBalance(openRegister(ctx.state, account.usuario, amount, ctx.now)), 201);
});

const addCash = withCashier((ctx, _p, account) => {
  if (!granted(account.user.permissions.cashierAddCash))
    return forbidden('Usuário sem permissão para reforço de caixa!');
  const register = openRegisterOf(ctx.state, account.usuario);
  if (!register) return badRequest(REGISTER_CLOSED);
  const amount = readAmount(ctx.body, false);
  if (amount === null) return invalidField('valor', INVALID_AMOUNT);
  register.valor = round2(register.valor + amount);
  addEntry(register, {
    tipo: ENTRY_ADDITION,
    data: formatDateTime(ctx.now),
    valor: amount,
    descricao: 'Reforço de Caixa',
  });
  return ok(presentBalance(register));
});

const withdrawCash = withCashier((ctx, _p, account) => {
  if (!granted(account.user.permissions.cashierSubCash))
    return forbidden('Usuário sem permissão para sangria de caixa!');
  const register = openRegisterOf(ctx.state, account.usuario);
  if (!register) return badRequest(REGISTER_CLOSED);
  const amount = readAmount(ctx.body, false);
  if (amount === null) return invalidField('valor', INVALID_AMOUNT);
  if (amount > register.valor)
    return invalidField('valor', 'Saldo insuficiente em caixa para a sangria!');
  register.valor = round2(register.valor - amount);
  addEntry(register, {
    tipo: ENTRY_WITHDRAWAL,
    data: formatDateTime(ctx.now),
    valor: amount,
    descricao: 'Sangria de Caixa',
  });
  return ok(presentBalance(register));
});

const close = withCashier((ctx, _p, account) => {
  if (!granted(account.user.permissions.cashierClose))
    return forbidden('Usuário sem permissão para fechar o caixa!');
  if (asRecord(ctx.body)?.status !== 'fechado')
    return invalidField('status', 'Informe o status "fechado" para fechar o caixa!');
  const register = openRegisterOf(ctx.state, account.usuario);
  if (!register) return badRequest(REGISTER_CLOSED);
  const counted = readCount(ctx.body, register.valor);
  if ('status' in counted) return counted;
  if (counted.count) register.contagem = counted.count;
  register.status = 'fechado';
  register.fechamento = formatDateTime(ctx.now);
  addEntry(register, {
    tipo: ENTRY_CLOSING,
    data: register.fechamento,
    valor: register.valor,
    descricao: 'Fechamento de Caixa',
  });
  return ok(presentBalance(register));
});

export const cashierRoutes: Route<ServiceContext>[] = [
  { method: 'GET', pattern: '/caixas/saldo', handle: balance },
  { method: 'GET', pattern: '/caixas/extrato', handle: statement },
  { method: 'POST', pattern: '/caixas', handle: open },
  { method: 'PUT', pattern: '/caixas', handle: close },
  { method: 'POST', pattern: '/caixas/reforco', handle: addCash },
  { method: 'POST', pattern: '/caixas/sangria', handle: withdrawCash },
];
