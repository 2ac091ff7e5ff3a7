import { round2 } from '../http/context.ts';
import { formatDateTime } from './dates.ts';
import type { SandboxState } from './sandbox-state.ts';
import type { CashRegister, Order, StatementEntry } from './types.ts';

// Statement entry kinds: 1 opening, 2 closing, 3 addition, 4 withdrawal, 5 to 12 sales by payment type.
export const ENTRY_OPENING = 1;
export const ENTRY_CLOSING = 2;
export const ENTRY_ADDITION = 3;
export const ENTRY_WITHDRAWAL = 4;
// 13: money paid back for a refund, whatever the payment method; only cash leaves the drawer.
export const ENTRY_REFUND = 13;

const SALE_ENTRY: Record<string, { tipo: number; descricao: string }> = {
  cash: { tipo: 5, descricao: 'Vendas em dinheiro' },
  creditcard: { tipo: 6, descricao: 'Vendas no cartão de crédito' },
  debitcard: { tipo: 7, descricao: 'Vendas no cartão de débito' },
  pix: { tipo: 8, descricao: 'Vendas por PIX' },
};
const OTHER_SALES = { tipo: 9, descricao: 'Vendas em outras formas de pagamento' };

export function openRegisterOf(state: SandboxState, usuario: string): CashRegister | null {
  const register = state.cashRegisters.get(usuario);
  return register && register.status === 'aberto' ? register : null;
}

export function openRegister(
  state: SandboxState,
  usuario: string,
  amount: number,
  now: Date,
): CashRegister {
  const register: CashRegister = {
    id: state.nextCashRegisterId++,
    status: 'aberto',
    valor: round2(amount),
    abertura: formatDateTime(now),
    fechamento: null,
    lancamentoList: [
      {
        tipo: ENTRY_OPENING,
        data: formatDateTime(now),
        valor: round2(amount),
        descricao: 'Abertura de Caixa',
      },
    ],
    vendas: [],
    valor_taxa_servico: 0,
  };
  state.cashRegisters.set(usuario, register);
  return register;
}

export function addEntry(register: CashRegister, entry: StatementEntry): void {
  register.lancamentoList.push(entry);
}

/** Books a paid sale in the seller's open register: cash sales count towards the cash in it. */
export function bookSale(state: SandboxState, order: Order): void {
  const account = state.account(order.account);
  if (account?.user.features.cashier !== 'yes') return;
  const register = openRegisterOf(state, order.account);
  if (!register) return;
  register.vendas.push({
    pedido: order.record.id,
    type: order.payment.type,
    name: order.payment.name,
    valor: order.total,
  });
  if (order.payment.type === 'cash') register.valor = round2(register.valor + order.total);
  register.valor_taxa_servico = round2(register.valor_taxa_servico + order.serviceFee);
  order.registerId = register.id;
}

/** Takes a cancelled sale back out of its register while that register is still open. */
export function unbookSale(state: SandboxState, order: Order): void {
  const register = openRegisterOf(state, order.account);
  if (!register || register.id !== order.registerId) return;
  register.vendas = register.vendas.filter((v) => v.pedido !== order.record.id);
  if (order.payment.type === 'cash') register.valor = round2(register.valor - order.total);
  register.valor_taxa_servico = round2(register.valor_taxa_servico - order.serviceFee);
  order.registerId = null;
}

/**
 * Books money paid back in the register open now (the drawer it leaves), with the order's
 * payment method on the entry so the close can sum refunds per method.
 */
export function bookRefund(state: SandboxState, order: Order, amount: number, now: Date): void {
  const register = openRegisterOf(state, order.account);
  if (!register || amount <= 0) return;
  if (order.payment.type === 'cash') register.valor = round2(register.valor - amount);
  addEntry(register, {
    tipo: ENTRY_REFUND,
    data: formatDateTime(now),
    valor: round2(amount),
    descricao: `Estorno do pedido ${String(order.record.numero)}`,
    formapagamento: { tipo: order.payment.type, nome: order.payment.name },
  });
}

export function presentBalance(register: CashRegister | undefined): Record<string, unknown> {
  if (!register) return { id: null, status: 'fechado', valor: 0 };
  return {
    id: register.id,
    status: register.status,
    valor: register.valor,
    abertura: register.abertura,
    fechamento: register.fechamento,
    ...(register.contagem ?? {}),
  };
}

/** The statement: the register's own entries, then one summary row per payment type sold. */
export function presentStatement(register: CashRegister | undefined): Record<string, unknown> {
  if (!register) return { ...presentBalance(register), lancamentoList: [], valor_taxa_servico: 0 };
  const sums = new Map<number, StatementEntry>();
  for (const sale of register.vendas) {
    const kind = SALE_ENTRY[sale.type] ?? OTHER_SALES;
    const entry = sums.get(kind.tipo) ?? {
      tipo: kind.tipo,
      data: '',
      valor: 0,
      descricao: kind.descricao,
    };
    entry.valor = round2(entry.valor + sale.valor);
    sums.set(kind.tipo, entry);
  }
  const summaries = [...sums.values()].sort((a, b) => a.tipo - b.tipo);
  return {
    ...presentBalance(register),
    lancamentoList: [...register.lancamentoList.map((e) => ({ ...e })), ...summaries],
    valor_taxa_servico: register.valor_taxa_servico,
  };
}
