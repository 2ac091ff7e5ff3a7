import { randomInt } from 'node:crypto';
import type { SandboxState } from '../state/sandbox-state.ts';
import type { EventSession, SandboxEvent } from '../state/types.ts';
import type { ProductLine, TicketLine } from './order-plan.ts';

const CODE_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const CODE_LENGTH = 12;

/** A code no other ticket or voucher has had since the last reset. */
function uniqueCode(state: SandboxState): string {
  for (;;) {
    let code = '';
    for (let i = 0; i < CODE_LENGTH; i++) code += CODE_ALPHABET[randomInt(CODE_ALPHABET.length)];
    if (!state.itemCodes.has(code)) {
      state.itemCodes.add(code);
      return code;
    }
  }
}

/** The event as printed on an item: an event session prints its own date and time. */
function printedEvent(event: SandboxEvent, session: EventSession | null): Record<string, unknown> {
  return {
    id: event.id,
    nome: event.titulo,
    tipo: event.tipoCodigo,
    data: session ? session.data : event.data,
    hora: session ? session.hora_inicio : event.hora,
  };
}

export function buildTickets(
  state: SandboxState,
  event: SandboxEvent,
  lines: TicketLine[],
): unknown[] {
  const tickets: unknown[] = [];
  for (const line of lines) {
    for (let i = 0; i < line.quantity; i++) {
      const ticket: Record<string, unknown> = {
        id: state.nextItemId++,
        numero: tickets.length + 1,
        codigo: uniqueCode(state),
        valor: line.type.valor,
        evento: printedEvent(event, line.session),
        setor: { id: line.sector.id, nome: line.sector.nome },
        tipoingresso: { id: line.type.id, nome: line.type.nome, tipo: line.type.tipo },
      };
      if (line.place) ticket.lugar = line.place.nome;
      if (line.session) ticket.sessao = { ...line.session };
      tickets.push(ticket);
    }
  }
  return tickets;
}

export function buildVouchers(
  state: SandboxState,
  event: SandboxEvent,
  lines: ProductLine[],
): unknown[] {
  const vouchers: unknown[] = [];
  for (const line of lines) {
    for (let i = 0; i < line.quantity; i++) {
      vouchers.push({
        id: state.nextItemId++,
        numero: vouchers.length + 1,
        codigo: uniqueCode(state),
        valor: line.product.valor,
        evento: printedEvent(event, null),
        produto: { id: line.product.id, nome: line.product.nome },
      });
    }
  }
  return vouchers;
}
