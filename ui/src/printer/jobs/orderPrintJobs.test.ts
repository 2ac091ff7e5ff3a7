import { describe, expect, it } from 'vitest';
import type { UserRecord } from '../../core/session/sessionTypes';
import {
  buildTicketJob,
  buildVoucherJob,
  NO_TICKETS_TEXT,
  NO_VOUCHERS_TEXT,
  type PrintableOrder,
} from './orderPrintJobs';

const OWNER = {
  name: 'Produtora Sol',
  document: '12345678000199',
  phone: '11987654321',
  logo: { printingThermal: 'https://cdn.example/owner-thermal.png' },
};
const withOwner: UserRecord = { name: 'Caixa 1', owner: OWNER };
const ownerWithoutLogo: UserRecord = { name: 'Caixa 1', owner: { ...OWNER, logo: null } };
const withoutOwner: UserRecord = { name: 'Caixa 1' };

const SHOW = { id: 7, nome: 'Show da Virada', data: '31/12/2026', hora: '22:00' };
const SHOW_WITH_LOGO = { ...SHOW, logo: 'https://cdn.example/show.png' };

const order = (list: 'ticketList' | 'voucherList', evento: object = SHOW): PrintableOrder => ({
  id: 99,
  numero: 1001,
  pontovenda: { id: 3 },
  [list]: [
    { numero: 1, codigo: 'A1', evento },
    { numero: 2, codigo: 'A2', evento },
  ],
});

type Item = Record<string, unknown>;
const itemsOf = (payload: unknown, list: string) => (payload as Record<string, Item[]>)[list];

describe('ticket print job', () => {
  it.each([
    {
      case: 'owner with a thermal logo, event without one',
      user: withOwner,
      evento: SHOW,
      logo: OWNER.logo.printingThermal,
    },
    {
      case: 'the event keeps its own logo',
      user: withOwner,
      evento: SHOW_WITH_LOGO,
      logo: SHOW_WITH_LOGO.logo,
    },
    { case: 'owner without a logo', user: ownerWithoutLogo, evento: SHOW, logo: undefined },
  ])('$case', ({ user, evento, logo }) => {
    const source = order('ticketList', evento);
    const job = buildTicketJob(source, user);
    expect(job.action).toBe('printTicket');
    for (const ticket of itemsOf(job.payload, 'ticketList')) {
      expect(ticket.evento).toEqual({ ...evento, logo });
      expect(ticket.responsavel).toEqual({
        nome: OWNER.name,
        cnpj: OWNER.document,
        telefone: OWNER.phone,
      });
      expect(ticket).not.toHaveProperty('reimpressao');
    }
  });

  it('without an owner prints the tickets as the service sent them', () => {
    const source = order('ticketList');
    expect(buildTicketJob(source, withoutOwner).payload).toEqual(source);
    expect(buildTicketJob(source, null).payload).toEqual(source);
  });

  it('marks every ticket of a reprint, never the order itself', () => {
    const source = Object.freeze(order('ticketList'));
    const before = structuredClone(source);
    const job = buildTicketJob(source, withOwner, true);
    expect(itemsOf(job.payload, 'ticketList').map((ticket) => ticket.reimpressao)).toEqual([
      'sim',
      'sim',
    ]);
    expect(source).toEqual(before);
  });
});

describe('voucher print job', () => {
  it.each([
    {
      case: 'owner logo fills in for the event',
      user: withOwner,
      evento: SHOW,
      expected: { ...SHOW, logo: OWNER.logo.printingThermal },
    },
    {
      case: 'the event keeps its own logo',
      user: withOwner,
      evento: SHOW_WITH_LOGO,
      expected: SHOW_WITH_LOGO,
    },
    { case: 'owner without a thermal logo', user: ownerWithoutLogo, evento: SHOW, expected: SHOW },
    { case: 'no owner', user: withoutOwner, evento: SHOW, expected: SHOW },
  ])('$case', ({ user, evento, expected }) => {
    const job = buildVoucherJob(order('voucherList', evento), user);
    expect(job.action).toBe('printVoucher');
    for (const voucher of itemsOf(job.payload, 'voucherList')) {
      expect(voucher.evento).toEqual(expected);
      expect(voucher).not.toHaveProperty('responsavel');
    }
  });

  it('marks every voucher of a reprint', () => {
    const job = buildVoucherJob(order('voucherList'), withoutOwner, true);
    expect(itemsOf(job.payload, 'voucherList').every((v) => v.reimpressao === 'sim')).toBe(true);
  });
});

describe('orders with nothing to print', () => {
  it.each([
    { build: buildTicketJob, order: {}, text: NO_TICKETS_TEXT },
    { build: buildTicketJob, order: { ticketList: [] }, text: NO_TICKETS_TEXT },
    { build: buildTicketJob, order: order('voucherList'), text: NO_TICKETS_TEXT },
    { build: buildVoucherJob, order: { voucherList: null }, text: NO_VOUCHERS_TEXT },
    { build: buildVoucherJob, order: order('ticketList'), text: NO_VOUCHERS_TEXT },
  ])('$text for $order', ({ build, order: source, text }) => {
    expect(() => build(source, withOwner)).toThrow(text);
  });
});
