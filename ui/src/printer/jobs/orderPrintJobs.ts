import { SessionStore } from '../../core/session/SessionStore';
import type { UserRecord } from '../../core/session/sessionTypes';
import type { JsonValue } from '../../native';
import type { TicketOrVoucherJob } from '../PrinterService';

export const NO_TICKETS_TEXT = 'Nenhum ticket encontrado!';
export const NO_VOUCHERS_TEXT = 'Nenhum voucher encontrado!';

/** The order members the print jobs touch; everything else is carried along unchanged. */
export interface PrintableOrder {
  ticketList?: unknown;
  voucherList?: unknown;
  [member: string]: unknown;
}

type Item = Record<string, unknown>;
type Owner = NonNullable<UserRecord['owner']>;

const isRecord = (value: unknown): value is Item =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

/** A copy of the order to print: the order kept by the checkout is never changed. */
function copyOf(order: PrintableOrder, list: 'ticketList' | 'voucherList', emptyText: string) {
  const items = order[list];
  if (!Array.isArray(items) || items.length === 0) throw new Error(emptyText);
  const copy = structuredClone(order) as Item;
  return { copy, items: (copy[list] as unknown[]).filter(isRecord) };
}

/** The event of an item with the event's own logo, or else the owner's thermal logo. */
function withLogo(evento: unknown, ownerLogo: string | null | undefined): Item {
  const event = isRecord(evento) ? evento : {};
  const logo = event.logo || ownerLogo;
  return logo ? { ...event, logo } : { ...event };
}

const thermalLogoOf = (owner: Owner | undefined) => owner?.logo?.printingThermal || null;

/** The "printTicket" job: reprint mark, event logo and the owner as `responsavel`. */
export function buildTicketJob(
  order: PrintableOrder,
  user: UserRecord | null,
  reprint = false,
): TicketOrVoucherJob {
  const { copy, items } = copyOf(order, 'ticketList', NO_TICKETS_TEXT);
  const owner = isRecord(user?.owner) ? user.owner : undefined;
  for (const ticket of items) {
    if (reprint) ticket.reimpressao = 'sim';
    if (owner) {
      ticket.evento = withLogo(ticket.evento, thermalLogoOf(owner));
      ticket.responsavel = { nome: owner.name, cnpj: owner.document, telefone: owner.phone };
    }
  }
  return { action: 'printTicket', payload: copy as JsonValue };
}

/** The "printVoucher" job: reprint mark and the owner's thermal logo; no `responsavel`. */
export function buildVoucherJob(
  order: PrintableOrder,
  user: UserRecord | null,
  reprint = false,
): TicketOrVoucherJob {
  const { copy, items } = copyOf(order, 'voucherList', NO_VOUCHERS_TEXT);
  const ownerLogo = thermalLogoOf(isRecord(user?.owner) ? user.owner : undefined);
  for (const voucher of items) {
    if (reprint) voucher.reimpressao = 'sim';
    if (ownerLogo) voucher.evento = withLogo(voucher.evento, ownerLogo);
  }
  return { action: 'printVoucher', payload: copy as JsonValue };
}

/**
 * The job of the order for the sale module: tickets for "ticket", vouchers otherwise, with
 * the owner of the logged-in user of the stored session. Throws with the operator's text.
 */
export async function makeOrderPrintJob(
  order: PrintableOrder,
  module: string | null | undefined,
  reprint: boolean,
): Promise<TicketOrVoucherJob> {
  const build = module === 'ticket' ? buildTicketJob : buildVoucherJob;
  return build(order, await SessionStore.getUser(), reprint);
}
