import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { TICKET_MODULE } from '../../app/home/saleModules';
import { setupStore, type RootState } from '../../app/store';
import { loggedState, makeEvent, makeSector } from '../../catalog/testing/catalogFixtures';
import { setHostBridge, type PrinterStatusName } from '../../native';
import type { PrinterRecord } from '../../printer/printerRecords';
import { ReturnToSaleButton } from '../../printer/ReturnToSaleButton';
import { installPrinterHost, type PrinterHost } from '../../printer/testing/printerHost';
import { FakeHost } from '../../../test/fakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { OrderPanel } from './OrderPanel';
import { printerStatusBeforePayment } from './printerBeforePayment';

afterEach(() => setHostBridge(null));

const PRINTER: PrinterRecord = {
  id: 'p1',
  name: 'Caixa 1',
  model: 'i9',
  connectionType: 'ethernet',
  connectionAddress: '127.0.0.1',
  paperWidth: 80,
};

function saleState(printers: PrinterRecord[]): Partial<RootState> {
  const event = makeEvent();
  const fresh = setupStore().getState();
  return {
    ...loggedState(),
    app: { ...fresh.app, appMode: TICKET_MODULE },
    event: {
      status: 'ready',
      events: [event],
      activeEvent: event,
      activeEventSession: null,
      error: null,
    },
    printer: { ...fresh.printer, printers },
    cart: {
      pid: 'p',
      discount: 0,
      coupon: { code: null, type: null, value: 0 },
      items: [
        {
          hash: '5-0',
          sector: makeSector(),
          tickets: [{ type: { id: 1, nome: 'Inteira', valor: 30 }, quantity: 2 }],
        },
      ],
    },
  } as Partial<RootState>;
}

function showSale(status: PrinterStatusName, printers = [PRINTER]) {
  const host: PrinterHost = installPrinterHost();
  host.printerStatus = status;
  const rendered = renderWithProviders(<OrderPanel>{null}</OrderPanel>, {
    preloadedState: saleState(printers),
    route: '/sales/tickets',
    otherRoutes: ['/settings/printer'],
  });
  return { host, ...rendered };
}

const checkoutStarted = (state: RootState) => state.payment.step === 'CheckoutScreen';

describe('"Pagamento" asks the printer before any money is taken', () => {
  it.each<[PrinterStatusName, string]>([
    ['paper_out', 'A impressora está sem papel. Resolva antes de receber o pagamento.'],
    ['cover_open', 'A impressora está com a tampa aberta. Resolva antes de receber o pagamento.'],
    [
      'unreachable',
      'A impressora está desligada ou sem conexão. Resolva antes de receber o pagamento.',
    ],
    ['error', 'A impressora está com erro. Resolva antes de receber o pagamento.'],
  ])('a printer %s stops the checkout with its warning', async (status, warning) => {
    const user = userEvent.setup();
    const { store, host } = showSale(status);
    await user.click(screen.getByRole('button', { name: 'Pagamento' }));
    const dialog = await screen.findByRole('dialog', { name: 'Verifique a impressora' });
    expect(dialog).toHaveTextContent(warning);
    expect(host.callsOf('printer_status')).toHaveLength(1);
    expect(checkoutStarted(store.getState())).toBe(false);
    // Enter takes the main way: fixing the printer, not the money.
    expect(within(dialog).getByRole('button', { name: 'Configurar impressora' })).toHaveFocus();
  });

  it.each<[string, PrinterStatusName, PrinterRecord[]]>([
    ['a ready printer', 'ready', [PRINTER]],
    ['a printer low on paper', 'paper_low', [PRINTER]],
    ['a printer that gives no status', 'no_status', [PRINTER]],
    ['no printer at all', 'paper_out', []],
  ])('%s lets the checkout start at once', async (_name, status, printers) => {
    const user = userEvent.setup();
    const { store } = showSale(status, printers);
    await user.click(screen.getByRole('button', { name: 'Pagamento' }));
    await waitFor(() => expect(checkoutStarted(store.getState())).toBe(true));
    expect(
      screen.queryByRole('dialog', { name: 'Verifique a impressora' }),
    ).not.toBeInTheDocument();
  });

  it('"Continuar mesmo assim" starts the checkout; Escape only closes', async () => {
    const user = userEvent.setup();
    const { store } = showSale('paper_out');
    await user.click(screen.getByRole('button', { name: 'Pagamento' }));
    await screen.findByRole('dialog', { name: 'Verifique a impressora' });
    await user.keyboard('{Escape}');
    await waitFor(() =>
      expect(
        screen.queryByRole('dialog', { name: 'Verifique a impressora' }),
      ).not.toBeInTheDocument(),
    );
    expect(checkoutStarted(store.getState())).toBe(false);

    await user.keyboard('{F2}');
    const dialog = await screen.findByRole('dialog', { name: 'Verifique a impressora' });
    await user.click(within(dialog).getByRole('button', { name: 'Continuar mesmo assim' }));
    await waitFor(() => expect(checkoutStarted(store.getState())).toBe(true));
  });

  it('"Configurar impressora" opens the printer settings, which lead back to the same sale', async () => {
    const user = userEvent.setup();
    const { router, store } = showSale('paper_out');
    await user.click(screen.getByRole('button', { name: 'Pagamento' }));
    await user.keyboard('{Enter}');
    await waitFor(() => expect(router.state.location.pathname).toBe('/settings/printer'));
    expect(router.state.location.state).toEqual({ returnTo: '/sales/tickets' });
    expect(store.getState().cart.items).toHaveLength(1);
  });
});

describe('ReturnToSaleButton', () => {
  it.each([
    [{ returnTo: '/sales/tickets' }, true],
    [{ returnTo: 'https://example.test/' }, false],
    [null, false],
  ])('with state %j offers "Voltar à venda": %s', async (state, offered) => {
    installPrinterHost();
    const { router } = renderWithProviders(<ReturnToSaleButton />, {
      route: '/settings/printer',
      otherRoutes: ['/sales/tickets'],
    });
    await act(() => router.navigate('/settings/printer', { state }));
    if (!offered) {
      expect(screen.queryByRole('button', { name: 'Voltar à venda' })).not.toBeInTheDocument();
      return;
    }
    await userEvent.setup().click(await screen.findByRole('button', { name: 'Voltar à venda' }));
    expect(await screen.findByText('route /sales/tickets')).toBeInTheDocument();
  });
});

describe('printerStatusBeforePayment', () => {
  it('does not hold the sale up when the host answers too late', async () => {
    setHostBridge(new FakeHost({ printer_status: () => new Promise<never>(() => {}) }));
    expect(await printerStatusBeforePayment(PRINTER, 50)).toBe('no_status');
  });
});
