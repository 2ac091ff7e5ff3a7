import type { RootState } from '../../app/store';
import type { FakeHost } from '../../../test/fakeHost';
import { SESSION_USER } from '../../../test/sessionFixture';
import journalReducer, { setJournalAccount } from '../../sales/journal/journalSlice';
import type { EventRecord } from '../event/eventTypes';
import type { Sector } from '../ticket/ticketTypes';

export function makeEvent(overrides: Partial<EventRecord> = {}): EventRecord {
  return {
    id: 42,
    titulo: 'Festival de Inverno',
    data: '12/07/2024',
    hora: '20:00',
    imagem: null,
    tipo: 'normal',
    tem_sessao: 0,
    tem_ingresso: 1,
    tem_produto: 1,
    sessaoList: [],
    ...overrides,
  };
}

export function makeSector(overrides: Partial<Sector> = {}): Sector {
  return {
    id: 5,
    nome: 'Pista',
    tipo: { nome: 'setor', descricao: 'Ingresso por tipo' },
    tem_mapa: 0,
    ...overrides,
  };
}

/** A logged operator, with the ledger of the login; `features` replaces the default switches. */
export function loggedState(features: Record<string, string> = SESSION_USER.features) {
  return {
    auth: { status: 'logged' as const, user: { ...SESSION_USER, features }, error: null },
    journal: { ...journalReducer(undefined, setJournalAccount('caixa')), status: 'ready' as const },
  } satisfies Partial<RootState>;
}

/** Writes a cache entry as an earlier run would have left it. */
export function seedCache(host: FakeHost, entries: Record<string, unknown>, lifetime = 3600): void {
  const ttl = Date.now() / 1000 + lifetime;
  const values = Object.fromEntries(
    Object.entries(entries).map(([key, data]) => [`@CACHE:${key}`, JSON.stringify({ data, ttl })]),
  );
  host.seedFile({ ...host.file(), ...values });
}

/** The data of a cache entry as stored in the settings file, or undefined. */
export function cachedData(host: FakeHost, key: string): unknown {
  const stored = host.file()[`@CACHE:${key}`];
  return typeof stored === 'string' ? JSON.parse(stored).data : undefined;
}
