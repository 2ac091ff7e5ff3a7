import { afterEach, describe, expect, it } from 'vitest';
import { setupStore } from '../app/store';
import { STORAGE_KEY_PRINTER_STATE } from '../core/storage/storageKeys';
import type { PrinterRecord } from './printerRecords';
import {
  addPrinter,
  initializePrinter,
  printJob,
  removePrinter,
  testPrinter,
  updatePrinter,
  updateSectorSettingsPrinter,
} from './printerSlice';
import { setHostBridge } from '../native';
import { installPrinterHost } from './testing/printerHost';

const first: PrinterRecord = {
  id: 'first',
  name: 'Padrão',
  model: 'elgin-i9',
  connectionType: 'ethernet',
  connectionAddress: '10.0.0.7',
  paperWidth: 80,
};
const second: PrinterRecord = { ...first, id: 'second', connectionAddress: '10.0.0.8' };

function storeWith(
  printers: PrinterRecord[],
  settings: { sectors: { sector: number; printer: string }[] } | null = null,
) {
  return setupStore({ printer: { status: 'ready', error: null, printers, settings } });
}

afterEach(() => setHostBridge(null));

describe('duplicate rule', () => {
  const { id: _id, ...firstWithoutId } = first;

  it.each([
    ['the same model, connection and address', firstWithoutId, 'rejected'],
    [
      'the same model at another address',
      { ...firstWithoutId, connectionAddress: '10.0.0.9' },
      'fulfilled',
    ],
    ['another model at the same address', { ...firstWithoutId, model: 'elgin-i8' }, 'fulfilled'],
  ] as const)('on add: %s is %s', async (_case, candidate, outcome) => {
    installPrinterHost();
    const store = storeWith([first]);
    const action = await store.dispatch(addPrinter(candidate));
    expect(action.meta.requestStatus).toBe(outcome);
    const state = store.getState().printer;
    if (outcome === 'rejected') {
      expect(state).toMatchObject({
        status: 'error',
        error: 'Já existe uma impressora com mesmo modelo, tipo de conexão e endereço.',
      });
      expect(state.printers).toEqual([first]);
    } else {
      expect(state.printers[1]).toEqual({
        ...candidate,
        id: expect.stringMatching(/^[A-Za-z0-9_-]{21}$/),
      });
    }
  });

  it.each([
    ['unchanged', first, null],
    [
      'into a copy of another printer',
      { ...first, connectionAddress: second.connectionAddress },
      'Já existe uma impressora com mesmo modelo, tipo de conexão e endereço.',
    ],
    [
      'that no longer exists',
      { ...first, id: 'gone' },
      'A impressora que está tentando atualizar não existe.',
    ],
  ])('on update: a printer changed %s', async (_case, changed, refusal) => {
    installPrinterHost();
    const store = storeWith([first, second]);
    await store.dispatch(updatePrinter(changed));
    expect(store.getState().printer.error).toBe(refusal);
    expect(store.getState().printer.printers).toEqual(
      refusal ? [first, second] : [changed, second],
    );
  });
});

describe('persisted printer state', () => {
  it('removes a printer with its sector assignments and writes what is left', async () => {
    const host = installPrinterHost();
    const store = storeWith([first, second], {
      sectors: [
        { sector: 1, printer: 'first' },
        { sector: 2, printer: 'second' },
        { sector: 3, printer: 'first' },
      ],
    });
    await store.dispatch(removePrinter('first'));
    const expected = {
      printers: [second],
      settings: { sectors: [{ sector: 2, printer: 'second' }] },
    };
    expect(store.getState().printer).toMatchObject(expected);
    await expect.poll(() => host.file()[STORAGE_KEY_PRINTER_STATE]).toEqual(expected);
  });

  it('loads at start what an earlier window wrote', async () => {
    const host = installPrinterHost();
    const earlier = setupStore();
    await earlier.dispatch(updateSectorSettingsPrinter([{ sector: 4, printer: 'x' }]));
    const { id: _id, ...candidate } = first;
    const added = await earlier.dispatch(addPrinter(candidate)).unwrap();
    await expect
      .poll(() => host.file()[STORAGE_KEY_PRINTER_STATE])
      .toMatchObject({ printers: [added] });

    const later = setupStore();
    await later.dispatch(initializePrinter());
    expect(later.getState().printer).toEqual({
      status: 'ready',
      error: null,
      printers: [added],
      settings: { sectors: [{ sector: 4, printer: 'x' }] },
    });
  });
});

describe('printing with the configured printer', () => {
  it('refuses a job when no printer is configured', async () => {
    const host = installPrinterHost();
    const outcome = await setupStore().dispatch(
      printJob({ job: { action: 'printTicket', payload: {} } }),
    );
    expect(outcome.payload).toBe(
      'Nenhuma impressora foi configurada no aplicativo de PDV. Acesse o menu "Ajustes" para configurar uma impressora padrão.',
    );
    expect(host.calls).toEqual([]);
  });

  it('prints the default text on a test page without text, and passes failures on', async () => {
    const host = installPrinterHost();
    const store = storeWith([first]);
    await store.dispatch(testPrinter({ printerId: 'first', printText: '' })).unwrap();
    expect(host.printJobs()[0].job).toEqual({ text: 'Tudo certo! :)' });

    host.printAnswer = 'Unknown error';
    const failed = await store.dispatch(testPrinter({ printerId: 'first', printText: 'x' }));
    expect(failed.payload).toBe('Erro ao imprimir: Unknown error');
    expect(store.getState().printer).toMatchObject({ status: 'ready', error: null });
  });
});
