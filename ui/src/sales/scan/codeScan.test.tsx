import { notifications } from '@mantine/notifications';
import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { setupStore, type RootState } from '../../app/store';
import { SessionStore } from '../../core/session/SessionStore';
import { DaySalesScreen } from '../journal/DaySalesScreen';
import { setJournalAccount } from '../journal/journalSlice';
import type { JournalEntry } from '../journal/journalTypes';
import { orderRecord } from '../testing/orderFixtures';
import { ScanDetector } from './scanDetector';

const host = installFakeHost(() => new FakeHost({}));
const server = startServiceServer();

const sales: JournalEntry[] = [
  {
    key: 'key-7',
    id: 7,
    numero: 100007,
    module: 'ticket',
    time: Date.now(),
    total: 120,
    status: 'paid',
    printedAt: 1,
    codes: ['AAA111', 'BBB222'],
  },
  {
    key: 'key-8',
    id: 8,
    numero: 100008,
    module: 'ticket',
    time: Date.now(),
    total: 60,
    status: 'paid',
    printedAt: 1,
    codes: ['CCC333'],
  },
];

beforeEach(() => {
  notifications.clean();
  SessionStore.sessionData = null;
  server.use(
    http.get(`${SERVICE_URL}/pedidos/:id`, ({ params }) =>
      HttpResponse.json(orderRecord({ id: Number(params.id) })),
    ),
  );
});

describe('telling a scanner from typing', () => {
  // A code's keys `gap` ms apart, then Enter `enterGap` ms later: the verdicts.
  it.each([
    ['a scan', 'ABC123', 3, 3, 'scan'],
    ['typing', 'ABC123', 120, 120, 'pass'],
    ['a fast short burst', 'AB1', 3, 3, 'pass'],
    ['a fast burst and a late Enter', 'ABC123', 3, 200, 'pass'],
  ])('%s', (_what, code, gap, enterGap, verdict) => {
    const detector = new ScanDetector();
    let now = 1000;
    for (const key of code) expect(detector.key({ key }, (now += gap), null).kind).toBe('pass');
    const enter = detector.key({ key: 'Enter' }, now + enterGap, null);
    expect(enter.kind).toBe(verdict);
    if (enter.kind === 'scan') expect(enter.code).toBe(code);
  });

  it("a person's slow keys before a scan are not part of its code; Shift changes nothing", () => {
    const detector = new ScanDetector();
    let now = 0;
    for (const key of 'xy') detector.key({ key }, (now += 200), null);
    now += 200;
    for (const key of 'AB12CD') {
      detector.key({ key: 'Shift' }, (now += 1), null);
      detector.key({ key }, (now += 2), null);
    }
    expect(detector.key({ key: 'Enter' }, now + 2, null)).toMatchObject({
      kind: 'scan',
      code: 'AB12CD',
    });
  });
});

function renderDaySales() {
  host().ledgers.set('caixa', structuredClone(sales) as never);
  const store = setupStore({
    auth: { status: 'logged', error: null, user: { name: 'Ana', permissions: {} } },
  } as Partial<RootState>);
  store.dispatch(setJournalAccount('caixa'));
  renderWithProviders(<DaySalesScreen />, { store, route: '/sales/day' });
}

// The keys' times are the clock's: a scanner's come at one instant, a person's 120 ms apart.
async function scan(keys: string) {
  vi.useFakeTimers({ toFake: ['Date'] });
  try {
    await userEvent.setup({ delay: null }).keyboard(keys);
  } finally {
    vi.useRealTimers();
  }
}

async function typeByHand(keys: string[]) {
  vi.useFakeTimers({ toFake: ['Date'] });
  try {
    const person = userEvent.setup({ delay: null });
    for (const key of keys) {
      vi.setSystemTime(Date.now() + 120);
      await person.keyboard(key);
    }
  } finally {
    vi.useRealTimers();
  }
}

describe('a scan in "Vendas do dia"', { timeout: 30_000 }, () => {
  it('a scan into the focused search field opens its sale and leaves the field empty', async () => {
    renderDaySales();
    const search = await screen.findByRole('textbox', { name: /Buscar venda/ });
    await screen.findByRole('row', { name: 'Pedido 100008' });
    await userEvent.setup().click(search);
    await scan('BBB222{Enter}');
    const detail = await screen.findByRole(
      'dialog',
      { name: 'Resumo do pedido' },
      { timeout: 5000 },
    );
    expect(within(detail).getByText('Número: 100007')).toBeInTheDocument();
    expect(search).toHaveValue('');
  });

  it('a code typed by hand stays typed; Enter then searches it', async () => {
    renderDaySales();
    const search = await screen.findByRole('textbox', { name: /Buscar venda/ });
    const person = userEvent.setup();
    await person.click(search);
    await typeByHand([...'CCC333']);
    expect(search).toHaveValue('CCC333');
    expect(screen.queryByRole('dialog')).toBeNull();
    await typeByHand(['{Enter}']);
    const detail = await screen.findByRole(
      'dialog',
      { name: 'Resumo do pedido' },
      { timeout: 5000 },
    );
    expect(within(detail).getByText('Número: 100008')).toBeInTheDocument();
    // The search found it, not a scan: the text stays.
    expect(search).toHaveValue('CCC333');
  });

  it('a code no sale of this terminal has is said so; an order number is found too', async () => {
    renderDaySales();
    const search = await screen.findByRole('textbox', { name: /Buscar venda/ });
    await screen.findByRole('row', { name: 'Pedido 100008' });
    await userEvent.setup().click(search);
    await scan('ZZZ999{Enter}');
    expect(
      await screen.findByText('Código não encontrado nas vendas deste terminal.'),
    ).toBeInTheDocument();
    expect(search).toHaveValue('');
    // (The test library keeps its own copy of a field's text: it is told the field was emptied.)
    await userEvent.setup().clear(search);
    await typeByHand([...'100008', '{Enter}']);
    const detail = await screen.findByRole(
      'dialog',
      { name: 'Resumo do pedido' },
      { timeout: 5000 },
    );
    expect(within(detail).getByText('Número: 100008')).toBeInTheDocument();
  });

  it('a scan on a field of another screen is kept out of it', async () => {
    const { ScreenFrame } = await import('../../app/frame/ScreenFrame');
    const { TextInput } = await import('@mantine/core');
    renderWithProviders(
      <ScreenFrame title="Produtos">
        <TextInput label="Buscar produto" />
      </ScreenFrame>,
      { route: '/sales/products' },
    );
    const field = await screen.findByRole('textbox', { name: 'Buscar produto' });
    await userEvent.setup().click(field);
    await scan('AAA111{Enter}');
    expect(field).toHaveValue('');
    expect(field).toHaveFocus();
  });
});
