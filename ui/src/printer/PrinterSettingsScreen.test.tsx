import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import type { AppInfo } from '../app/appSlice';
import { PrinterSettingsScreen } from './PrinterSettingsScreen';
import type { PrinterRecord } from './printerRecords';
import { setHostBridge } from '../native';
import { installPrinterHost } from './testing/printerHost';
import { PRINTER_SAVE_FAILED_TEXT } from './printerSlice';
import { STORAGE_KEY_PRINTER_STATE } from '../core/storage/storageKeys';
import { renderWithProviders } from '../../test/renderWithProviders';

const padrao: PrinterRecord = {
  id: 'V1StGXR8_Z5jdHi6B-myT',
  name: 'Padrão',
  model: 'elgin-i9',
  connectionType: 'ethernet',
  connectionAddress: '10.0.0.7',
  paperWidth: '58',
};

function appOn(platform: string) {
  const info: AppInfo = {
    app: { version: '0.0.1' },
    os: { name: null, version: '-', platform },
    device: { hasPayment: false, hasPrinter: true },
  };
  return { state: { authReady: true, cashierReady: true }, appMode: null, info, updater: null };
}

function renderPrinterScreen(printers: PrinterRecord[], platform = 'linux') {
  return renderWithProviders(<PrinterSettingsScreen />, {
    route: '/settings/printer',
    preloadedState: {
      app: appOn(platform),
      printer: { status: 'ready', error: null, printers, settings: null },
    },
  });
}

async function chooseOption(
  user: ReturnType<typeof userEvent.setup>,
  field: string,
  option: string,
) {
  await user.click(screen.getByRole('textbox', { name: field }));
  await user.click(await screen.findByRole('option', { name: option }));
}

async function openRowMenu(user: ReturnType<typeof userEvent.setup>, entry: string) {
  await user.click(screen.getByRole('button', { name: 'Opções de Padrão' }));
  await user.click(await screen.findByRole('menuitem', { name: entry }));
}

afterEach(() => setHostBridge(null));

describe('printer settings screen', { timeout: 20_000 }, () => {
  it.each([
    { from: '/sales/products', back: true },
    { from: undefined, back: false },
    // Only a sale screen is gone back to.
    { from: 'https://example.invalid/', back: false },
  ])('opened from $from: "Voltar à venda" shown: $back', async ({ from, back }) => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    const { router } = renderWithProviders(<PrinterSettingsScreen />, {
      route: '/settings/printer',
      routeState: from ? { returnTo: from } : null,
      otherRoutes: ['/sales/products'],
      preloadedState: {
        app: appOn('linux'),
        printer: { status: 'ready', error: null, printers: [padrao], settings: null },
      },
    });
    await screen.findByText('Configurar impressora');
    if (!back) {
      expect(screen.queryByRole('button', { name: 'Voltar à venda' })).toBeNull();
      return;
    }
    await user.click(await screen.findByRole('button', { name: 'Voltar à venda' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/sales/products'));
  });

  it('shows each network printer\'s status when it opens and again on "Verificar"', async () => {
    const host = installPrinterHost();
    const user = userEvent.setup({ delay: null });
    renderPrinterScreen([padrao]);
    expect(await screen.findByText('Pronta')).toBeInTheDocument();
    expect(host.callsOf('printer_status')).toEqual([
      { cmd: 'printer_status', args: { address: '10.0.0.7' } },
    ]);

    host.printerStatus = 'paper_out';
    await user.click(screen.getByRole('button', { name: 'Verificar' }));
    expect(await screen.findByText('Sem papel')).toBeInTheDocument();
  });

  it('adds a network printer after showing what is missing, then hides the add button', async () => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    const { store } = renderPrinterScreen([], 'darwin');
    expect(screen.getByText('Nenhuma impressora adicionada!')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Adicionar impressora' }));
    const dialog = await screen.findByRole('dialog', { name: 'Adicionar impressora' });
    expect(
      within(dialog).getByText('Adicione uma nova impressora para impressão remota.'),
    ).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));
    expect(within(dialog).getByText('Selecione o modelo da impressora.')).toBeInTheDocument();
    expect(
      within(dialog).getByText('Selecione o tipo de conexão da impressora.'),
    ).toBeInTheDocument();

    await user.click(within(dialog).getByRole('button', { name: /Modelo:/ }));
    await user.type(await screen.findByPlaceholderText('Buscar modelo...'), 'tmt20x');
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'Epson TM-T20X',
    ]);
    await user.click(screen.getByRole('option', { name: 'Epson TM-T20X' }));
    expect(within(dialog).queryByText('Selecione o modelo da impressora.')).not.toBeInTheDocument();

    // Off Windows and Linux only network printers are offered.
    await user.click(screen.getByRole('textbox', { name: 'Tipo de conexão:' }));
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'Cabo de rede / Wi-Fi',
    ]);
    await user.click(screen.getByRole('option', { name: 'Cabo de rede / Wi-Fi' }));
    expect(within(dialog).getByText('Informe o endereço de IP da impressora.')).toBeInTheDocument();
    await user.type(
      within(dialog).getByRole('textbox', { name: 'IP de conexão:' }),
      '192.168.0.300',
    );
    expect(within(dialog).getByText('Informe um endereço de IP válido.')).toBeInTheDocument();
    await user.clear(within(dialog).getByRole('textbox', { name: 'IP de conexão:' }));
    await user.type(within(dialog).getByRole('textbox', { name: 'IP de conexão:' }), '10.0.0.1');
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));

    expect(await screen.findByText('Impressora adicionada com sucesso!')).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    expect(store.getState().printer.printers).toEqual([
      expect.objectContaining({
        name: 'Padrão',
        model: 'epson-tm-t20x',
        connectionType: 'ethernet',
        connectionAddress: '10.0.0.1',
        paperWidth: 80,
      }),
    ]);
    expect(screen.getByText('IP: 10.0.0.1')).toBeInTheDocument();
    expect(screen.getByText('Papel de 80mm')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Adicionar impressora' })).not.toBeInTheDocument();
  });

  it('offers USB on Windows and empties the address when leaving the network', async () => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    renderPrinterScreen([], 'win32');
    await user.click(screen.getByRole('button', { name: 'Adicionar impressora' }));
    await screen.findByRole('dialog', { name: 'Adicionar impressora' });
    await chooseOption(user, 'Tipo de conexão:', 'Cabo de rede / Wi-Fi');
    await user.type(screen.getByRole('textbox', { name: 'IP de conexão:' }), '10.0.0.1');
    await chooseOption(user, 'Tipo de conexão:', 'USB');
    expect(screen.queryByRole('textbox', { name: 'IP de conexão:' })).not.toBeInTheDocument();
    await chooseOption(user, 'Tipo de conexão:', 'Cabo de rede / Wi-Fi');
    expect(screen.getByRole('textbox', { name: 'IP de conexão:' })).toHaveValue('');
  });

  it('on Linux lists the USB printers found, pre-selects the matched model and keeps the drawer option', async () => {
    const host = installPrinterHost();
    const user = userEvent.setup({ delay: null });
    const { store } = renderPrinterScreen([]);
    await user.click(screen.getByRole('button', { name: 'Adicionar impressora' }));
    const dialog = await screen.findByRole('dialog', { name: 'Adicionar impressora' });
    await chooseOption(user, 'Tipo de conexão:', 'USB');
    expect(
      await within(dialog).findByText(
        'Nenhuma impressora USB encontrada. Ligue a impressora, conecte o cabo USB e clique em Atualizar.',
      ),
    ).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));
    expect(within(dialog).getByText('Selecione a impressora USB.')).toBeInTheDocument();

    host.usbPrinters = [
      { device: '/dev/usb/lp0', maker: 'Elgin', model: 'i9', serial: 'X123', catalogueModel: 'i9' },
      { device: '/dev/usb/lp1', maker: 'ACME', model: 'P1', serial: '', catalogueModel: null },
    ];
    await user.click(within(dialog).getByRole('button', { name: 'Atualizar' }));
    await user.click(await within(dialog).findByRole('radio', { name: /Elgin i9/ }));
    expect(within(dialog).getByText('ACME P1')).toBeInTheDocument();
    expect(within(dialog).getByRole('button', { name: /Modelo:/ })).toHaveTextContent('Elgin i9');
    expect(within(dialog).queryByText('Selecione a impressora USB.')).not.toBeInTheDocument();
    await user.click(within(dialog).getByRole('checkbox', { name: /Abrir a gaveta de dinheiro/ }));
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));

    expect(await screen.findByText('Impressora adicionada com sucesso!')).toBeInTheDocument();
    expect(store.getState().printer.printers).toEqual([
      expect.objectContaining({
        model: 'elgin-i9',
        connectionType: 'usb',
        connectionAddress: '/dev/usb/lp0',
        usb: { maker: 'Elgin', model: 'i9', serial: 'X123' },
        openDrawer: true,
      }),
    ]);
    // A USB printer's row shows its status too, asked by its identity.
    expect(await screen.findByText('Pronta')).toBeInTheDocument();
    const [asked] = host.callsOf('printer_status');
    expect(JSON.parse(String(asked.args.payload)).printer).toMatchObject({
      connectionType: 1,
      connectionAddress: '/dev/usb/lp0',
      usbIdentity: { serial: 'X123' },
    });
  });

  it('stores no drawer option for a printer that has it off', async () => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    const { store } = renderPrinterScreen([{ ...padrao, openDrawer: true }]);
    await openRowMenu(user, 'Atualizar');
    const dialog = await screen.findByRole('dialog', { name: 'Atualizar impressora' });
    const drawer = within(dialog).getByRole('checkbox', { name: /Abrir a gaveta de dinheiro/ });
    expect(drawer).toBeChecked();
    await user.click(drawer);
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));
    expect(await screen.findByText('Impressora atualizada com sucesso!')).toBeInTheDocument();
    expect(store.getState().printer.printers).toEqual([padrao]);
  });

  it('updates the printer keeping its id and name', async () => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    const { store } = renderPrinterScreen([padrao]);
    expect(screen.getByText('Elgin i9')).toBeInTheDocument();
    expect(screen.getByText('Papel de 58mm')).toBeInTheDocument();

    await openRowMenu(user, 'Atualizar');
    const dialog = await screen.findByRole('dialog', { name: 'Atualizar impressora' });
    expect(within(dialog).getByRole('button', { name: /Modelo:/ })).toHaveTextContent('Elgin i9');
    await chooseOption(user, 'Largura do papel:', '80mm');
    const address = within(dialog).getByRole('textbox', { name: 'IP de conexão:' });
    await user.clear(address);
    await user.type(address, '10.0.0.8');
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));

    expect(await screen.findByText('Impressora atualizada com sucesso!')).toBeInTheDocument();
    expect(store.getState().printer.printers).toEqual([
      { ...padrao, connectionAddress: '10.0.0.8', paperWidth: '80' },
    ]);
  });

  it('keeps the dialog open with the refusal when the change would copy another printer', async () => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    const other = { ...padrao, id: 'other', name: 'Bar', connectionAddress: '10.0.0.9' };
    const { store } = renderPrinterScreen([padrao, other]);
    await openRowMenu(user, 'Atualizar');
    const dialog = await screen.findByRole('dialog', { name: 'Atualizar impressora' });
    const address = within(dialog).getByRole('textbox', { name: 'IP de conexão:' });
    await user.clear(address);
    await user.type(address, '10.0.0.9');
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));

    const notice = await within(dialog).findByRole('alert');
    expect(notice).toHaveTextContent('Ops, há algo errado! :(');
    expect(notice).toHaveTextContent(
      'Já existe uma impressora com mesmo modelo, tipo de conexão e endereço.',
    );
    expect(address).toHaveValue('10.0.0.9');
    expect(store.getState().printer.printers).toEqual([padrao, other]);
  });

  it('on a full disk says the change was not saved, keeps the values and saves on the next try', async () => {
    const host = installPrinterHost();
    host.settingsWritable = false;
    const user = userEvent.setup({ delay: null });
    const { store } = renderPrinterScreen([padrao]);
    await openRowMenu(user, 'Atualizar');
    const dialog = await screen.findByRole('dialog', { name: 'Atualizar impressora' });
    const address = within(dialog).getByRole('textbox', { name: 'IP de conexão:' });
    await user.clear(address);
    await user.type(address, '10.0.0.8');
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));

    expect(await within(dialog).findByRole('alert')).toHaveTextContent(PRINTER_SAVE_FAILED_TEXT);
    expect(screen.queryByText('Impressora atualizada com sucesso!')).not.toBeInTheDocument();
    expect(address).toHaveValue('10.0.0.8');
    expect(store.getState().printer.printers).toEqual([padrao]);
    expect(host.file()[STORAGE_KEY_PRINTER_STATE]).toBeUndefined();

    host.settingsWritable = true;
    await user.click(within(dialog).getByRole('button', { name: 'Salvar' }));
    expect(await screen.findByText('Impressora atualizada com sucesso!')).toBeInTheDocument();
    expect(host.file()[STORAGE_KEY_PRINTER_STATE]).toEqual({
      printers: [{ ...padrao, connectionAddress: '10.0.0.8' }],
      settings: null,
    });
  });

  it('on a full disk keeps the printer it was asked to remove', async () => {
    const host = installPrinterHost();
    host.settingsWritable = false;
    const user = userEvent.setup({ delay: null });
    renderPrinterScreen([padrao]);
    await openRowMenu(user, 'Remover');
    const confirmation = await screen.findByRole('dialog', {
      name: 'Tem certeza que deseja remover?',
    });
    await user.click(within(confirmation).getByRole('button', { name: 'Confirmar' }));
    expect(await screen.findByText(PRINTER_SAVE_FAILED_TEXT)).toBeInTheDocument();
    expect(screen.queryByText('Impressora removida com sucesso!')).not.toBeInTheDocument();
    expect(screen.getByText('Elgin i9')).toBeInTheDocument();
  });

  it('removes the printer after confirmation and offers to add one again', async () => {
    installPrinterHost();
    const user = userEvent.setup({ delay: null });
    renderPrinterScreen([padrao]);
    await openRowMenu(user, 'Remover');
    const confirmation = await screen.findByRole('dialog', {
      name: 'Tem certeza que deseja remover?',
    });
    expect(
      within(confirmation).getByText('Ao remover a impressora, ela será desvinculada do sistema.'),
    ).toBeInTheDocument();
    await user.click(within(confirmation).getByRole('button', { name: 'Confirmar' }));

    expect(await screen.findByText('Impressora removida com sucesso!')).toBeInTheDocument();
    expect(screen.getByText('Nenhuma impressora adicionada!')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Adicionar impressora' })).toBeInTheDocument();
  });

  it.each([
    ['OK', 'Impressão de teste enviada com sucesso!'],
    [
      'Unknown error',
      'Não foi possível realizar a impressão de teste!\n\nErro ao imprimir: Unknown error',
    ],
  ])('prints the test page with the printer name; host answers %j', async (answer, toast) => {
    const host = installPrinterHost(answer);
    const user = userEvent.setup({ delay: null });
    renderPrinterScreen([padrao]);
    await openRowMenu(user, 'Testar');
    expect(
      await screen.findByText(
        (_content, element) => element?.textContent === toast && element.children.length === 0,
      ),
    ).toBeInTheDocument();
    expect(host.printJobs('print_test')[0].job).toEqual({
      text: 'Impressão enviada para a impressora:\nPadrão',
    });
  });
});
