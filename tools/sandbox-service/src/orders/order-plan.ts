// Reads and checks an order request against the account, the event and what is still available.
import { asNumber, asRecord } from '../http/context.ts';
import { badRequest, forbidden, invalidField, type JsonReply } from '../http/reply.ts';
import { availabilityKey } from '../seed/load-seed.ts';
import type { SandboxState } from '../state/sandbox-state.ts';
import type {
  Account,
  Coupon,
  Customer,
  EventSession,
  Hold,
  PaymentOption,
  Place,
  Product,
  SandboxEvent,
  Sector,
  TicketType,
} from '../state/types.ts';
import { digitsOf, registrationErrors } from '../routes/customer-rules.ts';

export interface TicketLine {
  sector: Sector;
  place: Place | null;
  session: EventSession | null;
  type: TicketType;
  quantity: number;
}

export interface ProductLine {
  product: Product;
  quantity: number;
}

export interface OrderPlan {
  event: SandboxEvent;
  customer: Customer | null;
  document: string;
  /** A buyer typed at the counter while offline, registered when the order is made. */
  typedCustomer: Record<string, unknown> | null;
  option: PaymentOption;
  amountPaid: number;
  paymentDate: string;
  coupon: Coupon | null;
  manualDiscount: number;
  tickets: TicketLine[];
  products: ProductLine[];
  holds: Hold[];
}

export type PlanResult = { ok: true; plan: OrderPlan } | { ok: false; reply: JsonReply };

const refuse = (reply: JsonReply): PlanResult => ({ ok: false, reply });
const isPositiveInt = (n: number): boolean => Number.isInteger(n) && n > 0;
const granted = (account: Account, permission: string): boolean =>
  account.user.permissions[permission] === 'yes';

interface Buyer {
  customer: Customer | null;
  document: string;
  typedCustomer: Record<string, unknown> | null;
}

/**
 * A buyer typed at the counter while offline (no id, a name): the registration with that
 * document when there is one, else a new one checked as a registration request is.
 */
function readTypedCustomer(
  state: SandboxState,
  cadastro: Record<string, unknown>,
): Buyer | JsonReply {
  const document = typeof cadastro.cpf_cnpj === 'string' ? digitsOf(cadastro.cpf_cnpj) : '';
  const known = state.customers.find((c) => digitsOf(c.cpf_cnpj) === document);
  if (known) return { customer: known, document, typedCustomer: null };
  const errors = registrationErrors(state.customers, cadastro);
  if (errors.length > 0) return invalidField('cadastro', errors[0].message);
  const { cpf_cnpj, nome, email, celular } = cadastro;
  return { customer: null, document, typedCustomer: { cpf_cnpj, nome, email, celular } };
}

const isTyped = (cadastro: Record<string, unknown>): boolean =>
  typeof cadastro.nome === 'string' && cadastro.nome.trim() !== '';

function readCustomer(
  state: SandboxState,
  account: Account,
  value: unknown,
  fromReserve: boolean,
): Buyer | JsonReply {
  const cadastro = asRecord(value) ?? {};
  const document = typeof cadastro.cpf_cnpj === 'string' ? digitsOf(cadastro.cpf_cnpj) : '';
  if (cadastro.id === null || cadastro.id === undefined) {
    if (fromReserve && isTyped(cadastro)) return readTypedCustomer(state, cadastro);
    if (!granted(account, 'orderWithoutCustomer'))
      return invalidField('cadastro', 'Informe o comprador (CPF/CNPJ) para registrar a venda!');
    return { customer: null, document: document || '00000000000', typedCustomer: null };
  }
  const customer = state.customers.find((c) => c.id === Number(cadastro.id));
  if (!customer) return invalidField('cadastro', 'Cadastro do comprador não encontrado!');
  return { customer, document: digitsOf(customer.cpf_cnpj), typedCustomer: null };
}

function readPayment(
  account: Account,
  value: unknown,
): { option: PaymentOption; amount: number; date: string } | JsonReply {
  const payment = asRecord(value);
  if (!payment) return invalidField('pagamento', 'Informe o pagamento do pedido!');
  const method = asRecord(payment.method) ?? {};
  const option = account.user.settings.payment.options.find((o) => o.id === Number(method.id));
  if (!option) return invalidField('pagamento', 'Forma de pagamento não disponível para o PDV!');
  const amount = asNumber(payment.amount);
  if (!Number.isFinite(amount) || amount < 0)
    return invalidField('pagamento', 'O valor do pagamento é inválido!');
  if (payment.status !== 'paid')
    return invalidField('pagamento', 'O pagamento não foi confirmado!');
  const date = typeof payment.date === 'string' ? payment.date : new Date().toISOString();
  return { option, amount, date };
}

export function readTicketLines(
  event: SandboxEvent,
  list: unknown[],
  now: Date,
): { lines: TicketLine[]; holds: Map<string, number> } | JsonReply {
  const lines: TicketLine[] = [];
  const holds = new Map<string, number>();
  const nowSeconds = Math.floor(now.getTime() / 1000);
  for (const item of list) {
    const line = asRecord(item) ?? {};
    const sector = event.setores.find((s) => s.id === asNumber(line.setor));
    if (!sector) return invalidField('ingressoList', 'Setor não encontrado no evento!');

    let session: EventSession | null = null;
    if (event.sessaoList.length > 0) {
      session = event.sessaoList.find((s) => s.hash === line.sessao) ?? null;
      if (!session) return invalidField('ingressoList', 'Informe uma sessão válida do evento!');
      if (session.timestamp < nowSeconds)
        return invalidField('ingressoList', 'A sessão escolhida já começou!');
    } else if (line.sessao !== undefined) {
      return invalidField('ingressoList', 'O evento não possui sessões!');
    }

    let place: Place | null = null;
    if (sector.lugares) {
      const placeId = asNumber(line[sector.tipo.nome]);
      place = sector.lugares.find((p) => p.id === placeId) ?? null;
      if (!place) return invalidField('ingressoList', `Informe o lugar do setor ${sector.nome}!`);
    }

    const entries = Array.isArray(line.tipoingressoList) ? line.tipoingressoList : [];
    if (entries.length === 0)
      return invalidField('ingressoList', 'Informe os tipos de ingresso do pedido!');
    const key = availabilityKey(sector.id, place?.id ?? null, session?.hash ?? null);
    for (const entry of entries) {
      const e = asRecord(entry) ?? {};
      const type = sector.tipoingressoList.find((t) => t.id === asNumber(e.id));
      if (!type) return invalidField('ingressoList', 'Tipo de ingresso não encontrado no setor!');
      const quantity = asNumber(e.quantidade);
      if (!isPositiveInt(quantity))
        return invalidField('ingressoList', 'A quantidade de ingressos é inválida!');
      lines.push({ sector, place, session, type, quantity });
      holds.set(key, (holds.get(key) ?? 0) + quantity);
    }
  }
  return { lines, holds };
}

export function readProductLines(
  state: SandboxState,
  event: SandboxEvent,
  list: unknown[],
): { lines: ProductLine[]; holds: Map<string, number> } | JsonReply {
  const lines: ProductLine[] = [];
  const holds = new Map<string, number>();
  for (const item of list) {
    const line = asRecord(item) ?? {};
    const product = state.products.find(
      (p) =>
        p.id === asNumber(line.id) &&
        p.ativo &&
        p.estoque !== null &&
        p.eventIds.includes(event.id),
    );
    if (!product) return invalidField('produtoList', 'Produto não encontrado no evento!');
    const quantity = asNumber(line.quantidade);
    if (!isPositiveInt(quantity))
      return invalidField('produtoList', 'A quantidade do produto é inválida!');
    lines.push({ product, quantity });
    const key = `produto|${product.id}`;
    holds.set(key, (holds.get(key) ?? 0) + quantity);
  }
  return { lines, holds };
}

function readCoupon(
  state: SandboxState,
  account: Account,
  event: SandboxEvent,
  body: Record<string, unknown>,
  scope: string,
): { coupon: Coupon | null; manualDiscount: number } | JsonReply {
  if (body.cupom !== undefined && body.desconto !== undefined)
    return badRequest('Informe um cupom ou um desconto, não os dois.');
  if (body.cupom !== undefined) {
    if (!granted(account, 'orderGiftCard'))
      return forbidden('Usuário sem permissão para usar cupons!');
    const code = typeof body.cupom === 'string' ? body.cupom.toLowerCase() : '';
    const coupon = state.coupons.find(
      (c) => c.eventIds.includes(event.id) && c.codigo.toLowerCase() === code,
    );
    if (!coupon) return invalidField('cupom', 'Cupom não encontrado ou expirado!');
    if (coupon.escopo !== scope) return invalidField('cupom', 'Cupom inválido para esta venda!');
    return { coupon, manualDiscount: 0 };
  }
  if (body.desconto !== undefined) {
    if (!granted(account, 'orderDiscount'))
      return forbidden('Usuário sem permissão para dar desconto!');
    const discount = asNumber(body.desconto);
    if (!Number.isFinite(discount) || discount < 0)
      return invalidField('desconto', 'O valor do desconto é inválido!');
    return { coupon: null, manualDiscount: discount };
  }
  return { coupon: null, manualDiscount: 0 };
}

export function available(state: SandboxState, key: string): number {
  if (key.startsWith('produto|')) {
    const product = state.products.find((p) => `produto|${p.id}` === key);
    return product?.estoque ?? 0;
  }
  return state.availability.get(key) ?? 0;
}

export const isReply = (v: unknown): v is JsonReply =>
  typeof v === 'object' && v !== null && (v as { kind?: unknown }).kind === 'json';

/**
 * Checks an order request; nothing is held or changed here. An order of reserved units
 * (`fromReserve`) is not checked against online availability: its units were taken already.
 */
export function planOrder(
  state: SandboxState,
  account: Account,
  rawBody: unknown,
  now: Date,
  fromReserve = false,
): PlanResult {
  const body = asRecord(rawBody);
  if (!body) return refuse(badRequest('O corpo do pedido é inválido.'));
  const event = state.eventFor(account, asNumber(asRecord(body.evento)?.id));
  if (!event) return refuse(invalidField('evento', 'Evento não encontrado!'));

  const buyer = readCustomer(state, account, body.cadastro, fromReserve);
  if (isReply(buyer)) return refuse(buyer);
  const payment = readPayment(account, body.pagamento);
  if (isReply(payment)) return refuse(payment);

  const tickets = Array.isArray(body.ingressoList) ? body.ingressoList : [];
  const products = Array.isArray(body.produtoList) ? body.produtoList : [];
  if (tickets.length > 0 === products.length > 0)
    return refuse(badRequest('Informe os ingressos ou os produtos do pedido.'));
  const scope = tickets.length > 0 ? 'ingresso' : 'produto';
  if (scope === 'ingresso' && (event.tem_ingresso !== 1 || account.user.features.tickets !== 'yes'))
    return refuse(forbidden('Venda de ingressos não disponível para o PDV neste evento!'));
  if (scope === 'produto' && (event.tem_produto !== 1 || account.user.features.products !== 'yes'))
    return refuse(forbidden('Venda de produtos não disponível para o PDV neste evento!'));

  const lines =
    scope === 'ingresso'
      ? readTicketLines(event, tickets, now)
      : readProductLines(state, event, products);
  if (isReply(lines)) return refuse(lines);
  for (const [key, quantity] of lines.holds) {
    if (!fromReserve && available(state, key) < quantity) {
      const message =
        scope === 'ingresso'
          ? 'Ingressos esgotados ou em quantidade insuficiente para o pedido!'
          : 'Estoque insuficiente para o pedido!';
      return refuse(invalidField(scope === 'ingresso' ? 'ingressoList' : 'produtoList', message));
    }
  }

  const discount = readCoupon(state, account, event, body, scope);
  if (isReply(discount)) return refuse(discount);

  return {
    ok: true,
    plan: {
      event,
      customer: buyer.customer,
      document: buyer.document,
      typedCustomer: buyer.typedCustomer,
      option: payment.option,
      amountPaid: payment.amount,
      paymentDate: payment.date,
      coupon: discount.coupon,
      manualDiscount: discount.manualDiscount,
      tickets: scope === 'ingresso' ? (lines.lines as TicketLine[]) : [],
      products: scope === 'produto' ? (lines.lines as ProductLine[]) : [],
      holds: [...lines.holds].map(([key, quantity]) => ({ key, quantity })),
    },
  };
}

/** Takes (or, with sign -1, gives back) the units an order holds. */
export function applyHolds(state: SandboxState, holds: readonly Hold[], sign: 1 | -1): void {
  for (const hold of holds) {
    if (hold.key.startsWith('produto|')) {
      const product = state.products.find((p) => `produto|${p.id}` === hold.key);
      if (product && product.estoque !== null) product.estoque -= sign * hold.quantity;
    } else {
      state.availability.set(
        hold.key,
        (state.availability.get(hold.key) ?? 0) - sign * hold.quantity,
      );
    }
  }
}
