import { afterEach, describe, expect, it } from 'vitest';
import { STORAGE_KEY_PRINTER_STATE } from '../core/storage/storageKeys';
import { PrinterServiceImpl } from './PrinterService';
import type { PrinterRecord } from './printerRecords';
import { setHostBridge } from '../native';
import { installPrinterHost } from './testing/printerHost';

const networkPrinter: PrinterRecord = {
  id: 'p1',
  name: 'Padrão',
  model: 'elgin-i9',
  connectionType: 'ethernet',
  connectionAddress: '10.0.0.7',
  paperWidth: 80,
};

afterEach(() => setHostBridge(null));

describe('makePrintJob', () => {
  const service = new PrinterServiceImpl();

  it.each([
    [
      'a network printer with the width as text',
      { paperWidth: '58' },
      {
        model: 'i9',
        connectionType: 3,
        connectionAddress: '10.0.0.7',
        connectionParams: 9100,
        paperWidth: 58,
      },
    ],
    [
      'a record without paper width',
      { paperWidth: undefined },
      {
        model: 'i9',
        connectionType: 3,
        connectionAddress: '10.0.0.7',
        connectionParams: 9100,
        paperWidth: 80,
      },
    ],
    [
      'a USB printer found on a device, with its identity',
      {
        connectionType: 'usb',
        model: 'epson-tm-t20',
        connectionAddress: '/dev/usb/lp1',
        usb: { maker: 'EPSON', model: 'TM-T20', serial: 'X123' },
      },
      {
        model: 'TM_T20',
        connectionType: 1,
        connectionAddress: '/dev/usb/lp1',
        connectionParams: 0,
        paperWidth: 80,
        usbIdentity: { maker: 'EPSON', model: 'TM-T20', serial: 'X123' },
      },
    ],
    [
      'a USB printer without a device: the one attached',
      { connectionType: 'usb', model: 'epson-tm-t20', connectionAddress: '' },
      {
        model: 'TM_T20',
        connectionType: 1,
        connectionAddress: 'USB',
        connectionParams: 0,
        paperWidth: 80,
      },
    ],
  ] as const)('builds the descriptor of %s', (_case, change, printer) => {
    const job = { action: 'printTicket', payload: { ticketList: [] } };
    expect(service.makePrintJob({ ...networkPrinter, ...change }, job)).toEqual({ printer, job });
  });

  it.each([
    [true, { fullWidth: true }],
    [false, {}],
    [undefined, {}],
  ] as const)('carries the full width setting only when it is on (%s)', (fullWidth, member) => {
    const made = service.makePrintJob({ ...networkPrinter, fullWidth }, {});
    expect(made.printer).toEqual({
      model: 'i9',
      connectionType: 3,
      connectionAddress: '10.0.0.7',
      connectionParams: 9100,
      paperWidth: 80,
      ...member,
    });
  });

  it.each([
    [true, true, { openDrawer: true }],
    [true, false, {}],
    [false, true, {}],
    [undefined, true, {}],
  ] as const)(
    'asks for the drawer pulse only for a printer with a drawer (%s) on a cash sale (%s)',
    (openDrawer, cashSale, member) => {
      const made = service.makePrintJob(
        { ...networkPrinter, openDrawer },
        {},
        { openDrawer: cashSale },
      );
      expect(made.printer).toEqual({
        ...service.makePrintJob(networkPrinter, {}).printer,
        ...member,
      });
    },
  );

  it.each([
    [{ model: 'epson-tm-t88' }, 'Modelo de impressora inválido ou não suportado!'],
    [{ connectionType: 'bluetooth' }, 'Tipo de conexão com a impressora inválido!'],
  ])('refuses %o', (change, text) => {
    expect(() => service.makePrintJob({ ...networkPrinter, ...change }, { text: 'x' })).toThrow(
      text,
    );
  });
});

describe('printing through the host', () => {
  it('sends the JSON text of the job and resolves on "OK"', async () => {
    const host = installPrinterHost();
    await new PrinterServiceImpl().printTest({
      printer: { ...networkPrinter, paperWidth: '58' },
      text: 'Olá',
    });
    expect(host.callsOf('print_test')[0].args.payload).toBe(
      '{"printer":{"model":"i9","connectionType":3,"connectionAddress":"10.0.0.7","connectionParams":9100,"paperWidth":58},"job":{"text":"Olá"}}',
    );
  });

  it.each(['Unknown error', ''])(
    'fails with the host answer %j after the print failure prefix',
    async (answer) => {
      installPrinterHost(answer);
      const job = { action: 'printVoucher' as const, payload: { voucherList: [] } };
      await expect(
        new PrinterServiceImpl().print({ job, printer: networkPrinter }),
      ).rejects.toThrow(`Erro ao imprimir: ${answer}`);
    },
  );
});

describe('printer state in the settings file', () => {
  it('reads back what was saved, and nothing when the file holds none', async () => {
    const host = installPrinterHost();
    const service = new PrinterServiceImpl();
    await expect(service.initialize()).resolves.toBeNull();
    await service.save({ printers: [networkPrinter], settings: null });
    await expect.poll(() => host.file()[STORAGE_KEY_PRINTER_STATE]).toBeTruthy();
    await expect(new PrinterServiceImpl().initialize()).resolves.toEqual({
      printers: [networkPrinter],
      settings: null,
    });
  });
});

describe('print answers', () => {
  it.each([
    ['OK', { warning: null, ledger: null }],
    ['OK\nPouco papel na impressora.', { warning: 'Pouco papel na impressora.', ledger: null }],
  ])('reads "%s" as printed', async (answer, outcome) => {
    installPrinterHost(answer);
    const job = { action: 'printTicket' as const, payload: { ticketList: [] } };
    await expect(new PrinterServiceImpl().print({ job, printer: networkPrinter })).resolves.toEqual(
      outcome,
    );
  });

  it('reads any other answer as a failure', async () => {
    installPrinterHost('A impressora está sem papel.');
    const job = { action: 'printTicket' as const, payload: { ticketList: [] } };
    await expect(new PrinterServiceImpl().print({ job, printer: networkPrinter })).rejects.toThrow(
      'Erro ao imprimir: A impressora está sem papel.',
    );
  });
});
