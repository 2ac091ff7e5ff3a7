import { amountIsGreater } from '../../core/format/amounts';
import type { Customer } from '../../catalog/customer/customerTypes';
import { isTypedCustomer } from '../../catalog/customer/typedCustomer';
import { isProductLine, isTicketLine, type CartItem } from '../cart/cartTypes';
import type { SaleModuleId } from '../cart/cartTotals';
import type {
  OrderRequest,
  OrderRequestProductLine,
  OrderRequestTicketLine,
  PaymentTransaction,
} from './orderTypes';

/** Document sent for a sale without an identified buyer. */
export const ANONYMOUS_DOCUMENT = '00000000000';

const PLACE_MEMBERS = ['area', 'mesa', 'cadeira'] as const;

export interface OrderRequestSource {
  event: { id: number };
  customer: Customer | null;
  transaction: PaymentTransaction;
  coupon: { code: string | null } | null;
  amount_discount: number;
  items: readonly CartItem[];
  module: SaleModuleId | null;
}

function ticketLines(items: readonly CartItem[]): OrderRequestTicketLine[] {
  return items.filter(isTicketLine).map((line) => {
    const element: OrderRequestTicketLine = {
      setor: line.sector.id,
      tipoingressoList: line.tickets.map((entry) => ({
        id: entry.type.id,
        quantidade: entry.quantity,
      })),
    };
    if (line.session?.hash) element.sessao = line.session.hash;
    const placeMember = PLACE_MEMBERS.find((kind) => kind === line.sector.tipo?.nome);
    if (line.place && placeMember) element[placeMember] = line.place.id;
    return element;
  });
}

function productLines(items: readonly CartItem[]): OrderRequestProductLine[] {
  return items
    .filter(isProductLine)
    .map((line) => ({ id: line.product.id, quantidade: line.quantity }));
}

/** What a sale asks for: its coupon or discount and its lines, as the request sends them. */
export type SaleLines = Pick<OrderRequest, 'cupom' | 'desconto' | 'ingressoList' | 'produtoList'>;

export function saleLinesOf(
  source: Pick<OrderRequestSource, 'coupon' | 'amount_discount' | 'items' | 'module'>,
): SaleLines {
  const lines: SaleLines = {};
  if (source.coupon?.code) lines.cupom = source.coupon.code;
  else if (amountIsGreater(source.amount_discount, 0)) lines.desconto = source.amount_discount;
  if (source.module === 'ticket') lines.ingressoList = ticketLines(source.items);
  if (source.module === 'product') lines.produtoList = productLines(source.items);
  return lines;
}

/** The buyer as the request names it: a typed one with what the service registers it by. */
function buyerOf(customer: Customer | null): OrderRequest['cadastro'] {
  if (customer && isTypedCustomer(customer)) {
    const { cpf_cnpj, nome, email, celular } = customer;
    return { id: null, cpf_cnpj, nome: nome ?? '', email: email ?? '', celular: celular ?? '' };
  }
  return { id: customer?.id ?? null, cpf_cnpj: customer?.cpf_cnpj || ANONYMOUS_DOCUMENT };
}

/**
 * The order creation body, members in the service's order. The service fee is not sent, and a
 * coupon is sent instead of its discount amount.
 */
export function buildOrderRequest(source: OrderRequestSource): OrderRequest {
  return {
    cadastro: buyerOf(source.customer),
    evento: { id: source.event.id },
    pagamento: source.transaction,
    ...saleLinesOf(source),
  };
}

/** A payment taken outside the terminal and confirmed by the operator. */
export function externalTransaction(
  amount: number,
  installments: number,
  method: { id: string | number },
  now: Date = new Date(),
): PaymentTransaction {
  return {
    gateway: 'external',
    status: 'paid',
    amount,
    parcelamento: installments,
    method: { id: method.id, name: 'other' },
    date: now.toISOString(),
  };
}
