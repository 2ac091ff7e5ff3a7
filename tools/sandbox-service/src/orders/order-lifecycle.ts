import { round2 } from '../http/context.ts';
import { forbidden, invalidField, ok, type JsonReply, type Reply } from '../http/reply.ts';
import { bookSale, openRegisterOf, unbookSale } from '../state/cash-register.ts';
import { formatDateTime } from '../state/dates.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import { customerOf } from '../routes/customer-rules.ts';
import type { Account, Customer, Hold, Order, OrderStatus } from '../state/types.ts';
import { computeAmounts } from './order-amounts.ts';
import { buildTickets, buildVouchers } from './order-items.ts';
import { applyHolds, planOrder, type OrderPlan } from './order-plan.ts';
import { liveCodesOf, recordRefund } from './order-refunds.ts';

export const STATUS_WAITING: OrderStatus = {
  id: 1,
  codigo: 'aguardando',
  nome: 'Aguardando pagamento',
};
export const STATUS_APPROVED: OrderStatus = { id: 2, codigo: 'aprovado', nome: 'Aprovado' };
export const STATUS_CANCELLED: OrderStatus = { id: 3, codigo: 'cancelado', nome: 'Estornado' };

/**
 * Units sold at the counter from an offline reserve: `take` checks them against the planned
 * order and marks them sold to it, or refuses; the order then carries those units, not new ones.
 */
export interface ReservedItems {
  take: (plan: OrderPlan, orderId: number) => { items: unknown[]; holds: Hold[] } | JsonReply;
  /** Members the order record gains (when and from which reserve it was sold). */
  recordExtra: Record<string, unknown>;
}

/** Registers the buyer an offline sale typed: only once the order it belongs to is made. */
function registerTyped(state: SandboxState, body: Record<string, unknown>): Customer {
  const customer = customerOf(state.nextCustomerId++, body);
  state.customers.push(customer);
  return customer;
}

/** Registers an order; an instant-transfer payment leaves it waiting until it is paid. */
export function createOrder(
  state: SandboxState,
  account: Account,
  body: unknown,
  now: Date,
  pixDelaySeconds: number,
  reserved: ReservedItems | null = null,
): Reply {
  if (account.user.features.cashier === 'yes' && !openRegisterOf(state, account.usuario))
    return forbidden('O caixa do PDV está fechado! Abra o caixa antes de vender.');
  const planned = planOrder(state, account, body, now, reserved !== null);
  if (!planned.ok) return planned.reply;
  const plan = planned.plan;
  const amounts = computeAmounts(plan, account);
  if (plan.amountPaid + 0.01 < amounts.total) {
    return invalidField(
      'pagamento',
      `O valor pago (${plan.amountPaid.toFixed(2)}) é menor que o total do pedido (${amounts.total.toFixed(2)})!`,
    );
  }

  const isPix = plan.option.type === 'pix';
  if (reserved && isPix) return invalidField('pagamento', 'Venda offline não aceita PIX!');
  const listName = plan.tickets.length > 0 ? 'ticketList' : 'voucherList';
  let items: unknown[];
  let holds = plan.holds;
  if (reserved) {
    const taken = reserved.take(plan, state.nextOrderId);
    if ('kind' in taken) return taken;
    items = taken.items;
    holds = taken.holds;
  } else {
    applyHolds(state, plan.holds, 1);
    items =
      listName === 'ticketList'
        ? buildTickets(state, plan.event, plan.tickets)
        : buildVouchers(state, plan.event, plan.products);
  }
  const id = state.nextOrderId++;
  const customer = plan.typedCustomer ? registerTyped(state, plan.typedCustomer) : plan.customer;
  const record: Order['record'] = {
    id,
    numero: state.nextOrderNumber++,
    data: formatDateTime(now),
    status: { ...(isPix ? STATUS_WAITING : STATUS_APPROVED) },
    evento: { id: plan.event.id, titulo: plan.event.titulo },
    pontovenda: { ...account.pontovenda },
    formapagamento: { id: plan.option.id, nome: plan.option.name, tipo: plan.option.type },
    pagamento: isPix
      ? {
          tipo: 'pix',
          titulo: 'PIX',
          qrcode: pixPayload(id, amounts.total),
          data: plan.paymentDate,
        }
      : {
          tipo: plan.option.type,
          titulo: plan.option.name,
          valor: round2(plan.amountPaid),
          data: plan.paymentDate,
        },
    cadastro: customer
      ? {
          id: customer.id,
          cpf_cnpj: customer.cpf_cnpj,
          nome: customer.nome,
          email: customer.email,
          celular: customer.celular,
        }
      : { id: null, cpf_cnpj: plan.document, nome: '', email: '', celular: '' },
    cupom: plan.coupon ? plan.coupon.codigo : null,
    valor_itens: amounts.items,
    valor_desconto: amounts.discount,
    valor_taxa_servico: amounts.serviceFee,
    valor_taxa_cartao: amounts.cardFee,
    valor_total: amounts.total,
    quantidade_ingresso: listName === 'ticketList' ? items.length : 0,
    quantidade_voucher: listName === 'voucherList' ? items.length : 0,
    [listName]: isPix ? [] : items,
    ...reserved?.recordExtra,
  };
  const order: Order = {
    record,
    account: account.usuario,
    holds,
    pendingItems: { [listName]: items },
    payment: plan.option,
    total: amounts.total,
    serviceFee: amounts.serviceFee,
    registerId: null,
  };
  state.orders.set(id, order);
  if (isPix) {
    if (pixDelaySeconds > 0) state.schedule(pixDelaySeconds * 1000, () => markPaid(state, order));
  } else {
    bookSale(state, order);
  }
  return ok(record, 201);
}

/** A made-up instant-transfer payload: only shown as a QR code by the terminal. */
function pixPayload(orderId: number, total: number): string {
  return `00020126580014br.gov.bcb.pix0136sandbox-pedido-${orderId}5204000053039865406${total.toFixed(2)}5802BR6009SAO PAULO`;
}

/** Confirms a waiting payment: the order gets its items and counts as a sale. */
export function markPaid(state: SandboxState, order: Order): boolean {
  if (order.record.status.codigo !== STATUS_WAITING.codigo) return false;
  order.record.status = { ...STATUS_APPROVED };
  Object.assign(order.record, structuredClone(order.pendingItems));
  bookSale(state, order);
  return true;
}

/**
 * Cancels an order. One still waiting for its payment was never booked and leaves no trace in
 * the register; a paid one is refunded: what is left of it is paid back and booked as such.
 */
export function cancelOrder(
  state: SandboxState,
  account: Account,
  order: Order,
  reason: unknown,
  now: Date,
): boolean {
  if (order.record.status.codigo === STATUS_CANCELLED.codigo) return false;
  if (order.record.status.codigo === STATUS_APPROVED.codigo) {
    recordRefund(state, account, order, liveCodesOf(order), reason, now);
  } else {
    unbookSale(state, order);
  }
  closeOrder(state, order, reason);
  return true;
}

/** The order ends cancelled and what it held (places, stock) is free again. */
export function closeOrder(state: SandboxState, order: Order, reason: unknown): void {
  order.record.status = { ...STATUS_CANCELLED };
  order.record.motivo = reason ?? null;
  applyHolds(state, order.holds, -1);
}
