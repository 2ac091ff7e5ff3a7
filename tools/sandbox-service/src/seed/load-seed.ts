import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { dayAt, formatDate, formatTime, hoursFrom, weekday } from '../state/dates.ts';
import type {
  Account,
  Category,
  Coupon,
  Customer,
  PaymentOption,
  Product,
  SandboxEvent,
  Sector,
  TicketType,
} from '../state/types.ts';

// The fixture's own shape; only what the loader reads is typed.
interface SeedPlace {
  id: number;
  nome: string;
  quantidade_lugar: number;
}
interface SeedSector {
  id: number;
  nome: string;
  tipo: { nome: string; descricao: string };
  tipo_venda?: string;
  tem_mapa?: number;
  quantidade_lugar?: number;
  tipoingressoList: TicketType[];
  lugares?: SeedPlace[];
}
interface SeedEvent {
  id: number;
  titulo: string;
  tipo: string;
  tipo_codigo: number;
  em_dias: number;
  hora: string;
  imagem?: string;
  tem_ingresso: number;
  tem_produto: number;
  taxacartao?: { valor: string; metodoList: string[] };
  sessoes?: { hash: string; em_horas: number }[];
  setores: SeedSector[];
}
interface SeedAccount {
  usuario: string;
  senha: string;
  cobre: string;
  pontovenda: { id: number; nome: string };
  eventos: number[];
  user: {
    id: number;
    name: string;
    owner: string | null;
    features: Record<string, string>;
    fee: Record<string, string>;
    permissions: Record<string, string>;
    pin: string;
    paymentOptions: number[];
  };
}
interface SeedProduct {
  id: number;
  eventos: number[];
  nome: string;
  valor: number;
  categoria: number;
  estoque: number | null;
  ativo?: boolean;
  imagem?: string;
}
interface Fixture {
  owners: Record<
    string,
    { name: string; document: string; phone: string; logo: { printingThermal?: string } }
  >;
  paymentOptions: PaymentOption[];
  accounts: SeedAccount[];
  events: SeedEvent[];
  categories: Category[];
  products: SeedProduct[];
  coupons: (Omit<Coupon, 'eventIds'> & { eventos: number[] })[];
  customers: Customer[];
}

export interface Seed {
  accounts: Account[];
  events: SandboxEvent[];
  products: Product[];
  coupons: Coupon[];
  customers: Customer[];
  /** Initial availability by availability key (see availabilityKey). */
  availability: Map<string, number>;
}

const FIXTURE_URL = new URL('./fixture.json', import.meta.url);

let cachedFixture: Fixture | null = null;
function readFixture(): Fixture {
  cachedFixture ??= JSON.parse(readFileSync(FIXTURE_URL, 'utf8')) as Fixture;
  return cachedFixture;
}

/** Key of one availability counter: a sector, or one place of it, under an event session (0: none). */
export function availabilityKey(
  sectorId: number,
  placeId: number | null,
  session: string | null,
): string {
  return `${sectorId}|${placeId ?? '-'}|${session ?? '0'}`;
}

function sha256Hex(text: string): string {
  return createHash('sha256').update(text, 'utf8').digest('hex');
}

function buildAccount(seed: SeedAccount, fixture: Fixture): Account {
  const owner = seed.user.owner ? fixture.owners[seed.user.owner] : undefined;
  const options = seed.user.paymentOptions
    .map((id) => fixture.paymentOptions.find((o) => o.id === id))
    .filter((o): o is PaymentOption => o !== undefined);
  return {
    usuario: seed.usuario,
    senha: seed.senha,
    cobre: seed.cobre,
    pontovenda: seed.pontovenda,
    eventIds: seed.eventos,
    ownerLogo: owner?.logo.printingThermal ?? null,
    user: {
      id: seed.user.id,
      name: seed.user.name,
      username: seed.usuario,
      owner: owner
        ? {
            name: owner.name,
            document: owner.document,
            phone: owner.phone,
          }
        : null,
      features: seed.user.features,
      fee: seed.user.fee,
      permissions: seed.user.permissions,
      settings: {
        payment: { options: options },
        permission: { pin: seed.user.pin ? sha256Hex(seed.user.pin) : '' },
      },
      pontovenda: seed.pontovenda,
    },
  };
}

function buildSector(s: SeedSector): Sector {
  return {
    id: s.id,
    nome: s.nome,
    tipo: s.tipo,
    tipo_venda: s.tipo_venda ?? null,
    tem_mapa: s.tem_mapa ?? 0,
    tipoingressoList: s.tipoingressoList,
    lugares: s.lugares ? s.lugares.map((p) => ({ id: p.id, nome: p.nome })) : null,
  };
}

function buildEvent(e: SeedEvent, now: Date, availability: Map<string, number>): SandboxEvent {
  const start = dayAt(now, e.em_dias, e.hora);
  const sessions = (e.sessoes ?? []).map((s) => {
    const at = hoursFrom(now, s.em_horas);
    return {
      hash: s.hash,
      data: formatDate(at),
      dia: weekday(at),
      hora_inicio: formatTime(at),
      timestamp: Math.floor(at.getTime() / 1000),
    };
  });
  const sessionHashes = sessions.length > 0 ? sessions.map((s) => s.hash) : [null];
  for (const sector of e.setores) {
    for (const session of sessionHashes) {
      if (sector.lugares) {
        for (const place of sector.lugares) {
          availability.set(availabilityKey(sector.id, place.id, session), place.quantidade_lugar);
        }
      } else {
        availability.set(availabilityKey(sector.id, null, session), sector.quantidade_lugar ?? 0);
      }
    }
  }
  return {
    id: e.id,
    titulo: e.titulo,
    tipo: e.tipo,
    tipoCodigo: e.tipo_codigo,
    data: formatDate(start),
    hora: formatTime(start),
    imagem: e.imagem ?? null,
    tem_ingresso: e.tem_ingresso,
    tem_produto: e.tem_produto,
    taxacartao: e.taxacartao ?? null,
    sessaoList: sessions,
    setores: e.setores.map(buildSector),
  };
}

/** A fresh copy of the seeded world, with dates relative to `now`. */
export function loadSeed(now: Date = new Date()): Seed {
  const fixture = readFixture();
  const availability = new Map<string, number>();
  const categories = new Map(fixture.categories.map((c) => [c.id, c]));
  return {
    accounts: fixture.accounts.map((a) => buildAccount(a, fixture)),
    events: fixture.events.map((e) => buildEvent(e, now, availability)),
    products: fixture.products.map((p) => ({
      id: p.id,
      eventIds: p.eventos,
      nome: p.nome,
      valor: p.valor,
      categoria: structuredClone(categories.get(p.categoria) ?? { id: p.categoria, nome: '' }),
      estoque: p.estoque,
      ativo: p.ativo ?? true,
      imagem: p.imagem ?? null,
    })),
    coupons: fixture.coupons.map(({ eventos, ...c }) => ({ ...c, eventIds: eventos })),
    customers: structuredClone(fixture.customers),
    availability,
  };
}
