import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { createHash } from 'node:crypto';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SERVICE_URL, startServiceServer } from '../../../test/serviceServer';
import { seedStoredSession, SESSION_USER } from '../../../test/sessionFixture';
import { HomeScreen } from '../../app/home/HomeScreen';
import type { UserRecord } from '../../core/session/sessionTypes';
import type { PrinterRecord } from '../../printer/printerRecords';
import { CashierControlScreen } from '../control/CashierControlScreen';

const sha256 = (text: string) => createHash('sha256').update(text).digest('hex');

const server = startServiceServer();
let drawerAnswer = 'OK';
const host = installFakeHost(
  () =>
    new FakeHost({
      calc_sha256: ({ payload }) => sha256(String(payload)),
      open_drawer: () => drawerAnswer,
    }),
);

beforeEach(() => {
  drawerAnswer = 'OK';
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const user: UserRecord = {
  ...SESSION_USER,
  features: { cashier: 'yes', tickets: 'yes', products: 'yes' },
  permissions: { cashierAddCash: 'yes' },
  settings: { ...SESSION_USER.settings, permission: { pin: sha256('4321') } },
};

const counterPrinter: PrinterRecord = {
  id: 'p1',
  name: 'Padrão',
  model: 'elgin-i9',
  connectionType: 'usb',
  connectionAddress: '/dev/usb/lp0',
  usb: { maker: 'Elgin', model: 'i9', serial: 'X123' },
  paperWidth: 80,
};

function serveRegister(status: string) {
  const register = { status, valor: 50 };
  seedStoredSession(host());
  server.use(
    http.get(`${SERVICE_URL}/oauth/token`, () => HttpResponse.json({ user })),
    http.get(`${SERVICE_URL}/eventos`, () => HttpResponse.json([])),
    http.get(`${SERVICE_URL}/caixas/saldo`, () => HttpResponse.json(register)),
    http.post(`${SERVICE_URL}/caixas`, () => HttpResponse.json({ status: 'aberto', valor: 0 })),
    http.post(`${SERVICE_URL}/caixas/reforco`, () => HttpResponse.json(register)),
  );
}

function renderScreen(screenElement: React.ReactElement, printer: PrinterRecord, route: string) {
  return renderWithProviders(screenElement, {
    route,
    otherRoutes: ['/login'],
    preloadedState: {
      auth: { status: 'logged' as const, user, error: null },
      printer: { status: 'ready', error: null, printers: [printer], settings: null },
    },
  });
}

/** The reasons of the drawer openings the host was asked for, and the printer each named. */
const openings = () =>
  host()
    .callsOf('open_drawer')
    .map((call) => ({
      reason: call.args.reason,
      address: JSON.parse(String(call.args.payload)).printer.connectionAddress,
    }));

describe('cash drawer', { timeout: 20_000 }, () => {
  it('opens from its tile only after the PIN, and after a cash addition', async () => {
    serveRegister('aberto');
    const operator = userEvent.setup();
    renderScreen(<CashierControlScreen />, { ...counterPrinter, openDrawer: true }, '/cashier');

    await operator.click(await screen.findByRole('button', { name: 'Abrir gaveta' }));
    const pin = await screen.findByRole('dialog', { name: 'Autorizar abertura da gaveta' });
    await operator.type(within(pin).getByLabelText('PIN'), '9999');
    expect(await within(pin).findByText('O PIN informado é inválido!')).toBeInTheDocument();
    expect(openings()).toEqual([]);
    await operator.clear(within(pin).getByLabelText('PIN'));
    await operator.type(within(pin).getByLabelText('PIN'), '4321');
    expect(await screen.findByText('Gaveta de dinheiro aberta!')).toBeInTheDocument();
    expect(openings()).toEqual([{ reason: 'Abrir gaveta', address: '/dev/usb/lp0' }]);

    await operator.click(screen.getByRole('button', { name: 'Reforço de Caixa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Reforço de Caixa' });
    await operator.type(within(dialog).getByLabelText('Valor'), '20');
    await operator.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(await within(dialog).findByText('Operação realizada com sucesso! :)')).toBeVisible();
    await vi.waitFor(() => expect(openings()).toHaveLength(2));
    expect(openings()[1]).toEqual({ reason: 'Reforço de Caixa', address: '/dev/usb/lp0' });
  });

  it('tells why the drawer did not open', async () => {
    serveRegister('aberto');
    drawerAnswer = 'A impressora está com erro ou desligada.';
    const operator = userEvent.setup();
    renderScreen(<CashierControlScreen />, { ...counterPrinter, openDrawer: true }, '/cashier');
    await operator.click(await screen.findByRole('button', { name: 'Reforço de Caixa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Reforço de Caixa' });
    await operator.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(
      await screen.findByText('Erro ao abrir a gaveta: A impressora está com erro ou desligada.'),
    ).toBeInTheDocument();
  });

  it('has no tile and opens nothing for a printer without a drawer', async () => {
    serveRegister('aberto');
    const operator = userEvent.setup();
    renderScreen(<CashierControlScreen />, counterPrinter, '/cashier');
    await operator.click(await screen.findByRole('button', { name: 'Reforço de Caixa' }));
    const dialog = await screen.findByRole('dialog', { name: 'Reforço de Caixa' });
    await operator.click(within(dialog).getByRole('button', { name: 'Confirmar' }));
    expect(await within(dialog).findByText('Operação realizada com sucesso! :)')).toBeVisible();
    expect(screen.queryByRole('button', { name: 'Abrir gaveta' })).toBeNull();
    expect(openings()).toEqual([]);
  });

  it('opens once the register is opened', async () => {
    serveRegister('fechado');
    const operator = userEvent.setup();
    renderScreen(<HomeScreen />, { ...counterPrinter, openDrawer: true }, '/');
    await operator.click(await screen.findByRole('button', { name: 'Abrir caixa' }));
    expect(await screen.findByText('Caixa aberto com sucesso! :)')).toBeInTheDocument();
    await vi.waitFor(() =>
      expect(openings()).toEqual([{ reason: 'Abertura de caixa', address: '/dev/usb/lp0' }]),
    );
  });
});
