import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it, vi } from 'vitest';
import { FakeHost } from '../../../test/fakeHost';
import { installFakeHost } from '../../../test/installFakeHost';
import { renderWithProviders } from '../../../test/renderWithProviders';
import { SESSION_USER } from '../../../test/sessionFixture';
import type { UpdateCheck } from '../../native';
import { AboutScreen } from './AboutScreen';
import { pointOfSaleOf } from './terminalIdentity';

let check: () => UpdateCheck = () => ({ available: false, version: '', notes: '', date: '' });
let dialogClosed: () => void = () => {};
let exported: () => string | null = () => null;
const host = installFakeHost(
  () =>
    new FakeHost({
      check_update: () => check(),
      export_diagnostics: () => exported(),
      message_dialog: () => new Promise<null>((resolve) => (dialogClosed = () => resolve(null))),
    }),
);

function renderAbout() {
  return renderWithProviders(<AboutScreen />, {
    route: '/settings/about',
    preloadedState: {
      auth: {
        status: 'logged',
        user: {
          ...SESSION_USER,
          owner: { name: 'Casa de Shows Aurora' },
          pontovenda: { id: 4, nome: 'Bilheteria 1' },
        },
        error: null,
      },
      app: {
        state: { authReady: true, cashierReady: true },
        appMode: null,
        info: {
          app: { version: '0.0.1' },
          os: { name: null, version: '-', platform: 'linux' },
          device: { hasPayment: false, hasPrinter: true },
        },
        updater: null,
      },
    },
  });
}

it('shows the user, the account, the versions, the maker and the support link', () => {
  renderAbout();
  const rows = [
    ['Nome', 'Operador'],
    ['Conta', 'Casa de Shows Aurora'],
    ['Ponto de venda', 'Bilheteria 1 (PDV 4)'],
    ['Serviço', '127.0.0.1:4010/v2/pdv'],
    ['Versão do aplicativo', '0.0.1'],
    ['Versão do sistema', '-'],
    ['Desenvolvido por', 'Bilhera Tickets'],
  ];
  for (const [label, value] of rows) {
    expect(screen.getByText(label).parentElement).toHaveTextContent(`${label}${value}`);
  }
  const support = screen.getByRole('link', { name: 'https://bilhera.com.br' });
  expect(support).toHaveAttribute('href', 'https://bilhera.com.br/?utm_source=app-printer-desktop');
  expect(support).toHaveAttribute('target', '_blank');
});

it('with the newest version says so in the native dialog, busy until the check ends', async () => {
  renderAbout();
  await userEvent.click(screen.getByRole('button', { name: /Verificar atualizações/ }));
  expect(screen.getByRole('button', { name: /Verificando atualizações/ })).toBeDisabled();
  await vi.waitFor(() => expect(host().callsOf('message_dialog')).toHaveLength(1));
  expect(host().callsOf('message_dialog')[0].args).toEqual({
    title: 'Seu aplicativo está atualizado!',
    message: 'Você está utilizando a versão mais recente do aplicativo.',
    kind: 'info',
    button: 'Ok, entendi!',
  });
  dialogClosed();
  expect(await screen.findByRole('button', { name: /Verificar atualizações/ })).toBeEnabled();
});

it('with an update opens no native dialog; a failed check only logs', async () => {
  check = () => ({ available: true, version: '0.0.2', notes: 'n', date: '' });
  const { store } = renderAbout();
  await userEvent.click(screen.getByRole('button', { name: /Verificar atualizações/ }));
  await vi.waitFor(() => expect(store.getState().app.updater?.available).toBe(true));
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  check = () => {
    throw 'offline';
  };
  await userEvent.click(await screen.findByRole('button', { name: /Verificar atualizações/ }));
  await vi.waitFor(() => expect(store.getState().app.updater?.status).toBe('error'));
  expect(log).toHaveBeenCalledWith('checkUpdate.error: ', expect.anything());
  expect(host().callsOf('message_dialog')).toEqual([]);
});

it('exports the diagnostics to the folder the host asks for and says where they went', async () => {
  const file = '/home/caixa/pdv-diagnostico-20261215-170000.tar.gz';
  exported = () => file;
  renderAbout();
  await userEvent.click(screen.getByRole('button', { name: /Exportar diagnóstico/ }));
  expect(await screen.findAllByText(`Diagnóstico salvo em ${file}`)).not.toHaveLength(0);
  expect(host().callsOf('export_diagnostics')).toHaveLength(1);

  // Cancelled in the dialog: nothing more is said.
  exported = () => null;
  await userEvent.click(screen.getByRole('button', { name: /Exportar diagnóstico/ }));
  await vi.waitFor(() => expect(host().callsOf('export_diagnostics')).toHaveLength(2));
  expect(screen.getByRole('button', { name: /Exportar diagnóstico/ })).toBeEnabled();
});

it.each([
  [{ id: 4, nome: 'Bilheteria 1' }, 'Bilheteria 1 (PDV 4)'],
  [{ id: 7 }, 'PDV 7'],
  [{ nome: 'Bar' }, 'Bar'],
  [null, '-'],
])('names the point of sale %j as "%s"', (pontovenda, shown) => {
  expect(pointOfSaleOf({ ...SESSION_USER, pontovenda })).toBe(shown);
});
