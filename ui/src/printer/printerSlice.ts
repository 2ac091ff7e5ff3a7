import { createAsyncThunk, createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { nanoid } from 'nanoid';
import { logError } from '../core/log';
import type { PrinterStatusName } from '../native';
import {
  PrintFailure,
  PrinterService,
  type LedgerPrintRecord,
  type PrintJobExtras,
  type TicketOrVoucherJob,
} from './PrinterService';
import {
  isSamePrinter,
  type NewPrinterRecord,
  type PersistedPrinterState,
  type PrinterRecord,
  type PrinterSettings,
  type SectorPrinterAssignment,
} from './printerRecords';

/** A printer's status as its row shows it, or "checking" while asked. */
export type PrinterRowStatus = PrinterStatusName | 'checking';

export interface PrinterState {
  status: 'idle' | 'ready' | 'error';
  error: string | null;
  printers: PrinterRecord[];
  settings: PrinterSettings | null;
  /** Pages taken of the job printing now, while a long job prints. */
  progress?: { sent: number; total: number } | null;
  /** The warning of the last job that printed (paper near end), until the next one starts. */
  warning?: string | null;
  /** The last status asked of each printer, by printer id. */
  statuses?: Record<string, PrinterRowStatus>;
}

const initialState: PrinterState = { status: 'idle', error: null, printers: [], settings: null };

type WithPrinter = { printer: PrinterState };
type ThunkConfig = { state: WithPrinter; rejectValue: string };

export const DUPLICATE_PRINTER_TEXT =
  'Já existe uma impressora com mesmo modelo, tipo de conexão e endereço.';
export const MISSING_PRINTER_TEXT = 'A impressora que está tentando atualizar não existe.';
export const MISSING_TEST_PRINTER_TEXT =
  'Não foi possível encontrar a impressora selecionada para impressão de teste.';
export const NO_PRINTER_TEXT =
  'Nenhuma impressora foi configurada no aplicativo de PDV. Acesse o menu "Ajustes" para configurar uma impressora padrão.';
export const DEFAULT_TEST_TEXT = 'Tudo certo! :)';
export const PRINTER_SAVE_FAILED_TEXT =
  'Não foi possível salvar as impressoras no computador. Verifique o espaço em disco e tente novamente.';

// Each change is written to the settings file before it is made: one the disk refused is not
// made, and the screen keeps its values for another try.

const messageOf = (failure: unknown) =>
  failure instanceof Error ? failure.message : String(failure);

export const initializePrinter = createAsyncThunk<PersistedPrinterState | null, void, ThunkConfig>(
  'printer/initializePrinter',
  async (_args, { rejectWithValue }) => {
    try {
      return await PrinterService.initialize();
    } catch (failure) {
      logError('initializePrinter.error: ', failure);
      return rejectWithValue(messageOf(failure));
    }
  },
);

export const addPrinter = createAsyncThunk<PrinterRecord, NewPrinterRecord, ThunkConfig>(
  'printer/addPrinter',
  async (printer, { getState, rejectWithValue }) => {
    if (getState().printer.printers.some((existing) => isSamePrinter(existing, printer))) {
      return rejectWithValue(DUPLICATE_PRINTER_TEXT);
    }
    const record = { ...printer, id: nanoid() };
    const { printers, settings } = getState().printer;
    if (!(await PrinterService.save({ printers: [...printers, record], settings })))
      return rejectWithValue(PRINTER_SAVE_FAILED_TEXT);
    return record;
  },
);

export const updatePrinter = createAsyncThunk<PrinterRecord, PrinterRecord, ThunkConfig>(
  'printer/updatePrinter',
  async (printer, { getState, rejectWithValue }) => {
    const { printers } = getState().printer;
    if (!printers.some((existing) => existing.id === printer.id)) {
      return rejectWithValue(MISSING_PRINTER_TEXT);
    }
    // Compared only with the others, so saving a printer unchanged is accepted.
    if (printers.some((other) => other.id !== printer.id && isSamePrinter(other, printer))) {
      return rejectWithValue(DUPLICATE_PRINTER_TEXT);
    }
    const next = printers.map((existing) => (existing.id === printer.id ? printer : existing));
    if (!(await PrinterService.save({ printers: next, settings: getState().printer.settings })))
      return rejectWithValue(PRINTER_SAVE_FAILED_TEXT);
    return printer;
  },
);

export const removePrinter = createAsyncThunk<string, string, ThunkConfig>(
  'printer/removePrinter',
  async (printerId, { getState, rejectWithValue }) => {
    const { printers, settings } = getState().printer;
    const next = {
      printers: printers.filter((printer) => printer.id !== printerId),
      settings: settings
        ? {
            ...settings,
            sectors: (settings.sectors ?? []).filter(
              (assignment) => assignment.printer !== printerId,
            ),
          }
        : settings,
    };
    if (!(await PrinterService.save(next))) return rejectWithValue(PRINTER_SAVE_FAILED_TEXT);
    return printerId;
  },
);

export const updateSectorSettingsPrinter = createAsyncThunk<
  SectorPrinterAssignment[],
  SectorPrinterAssignment[],
  ThunkConfig
>('printer/updateSectorSettingsPrinter', async (sectors, { getState, rejectWithValue }) => {
  const { printers, settings } = getState().printer;
  const next = { printers, settings: { ...(settings ?? {}), sectors: [...sectors] } };
  if (!(await PrinterService.save(next))) return rejectWithValue(PRINTER_SAVE_FAILED_TEXT);
  return sectors;
});

export const testPrinter = createAsyncThunk<
  { printerJob: { printer: PrinterRecord; text: string }; status: 'success' },
  { printerId: string; printText?: string },
  ThunkConfig
>('printer/testPrinter', async ({ printerId, printText }, { getState, rejectWithValue }) => {
  const printer = getState().printer.printers.find((candidate) => candidate.id === printerId);
  if (!printer) return rejectWithValue(MISSING_TEST_PRINTER_TEXT);
  const text = printText || DEFAULT_TEST_TEXT;
  try {
    await PrinterService.printTest({ printer, text });
  } catch (failure) {
    logError('testPrinter.error: ', failure);
    return rejectWithValue(messageOf(failure));
  }
  return { printerJob: { printer, text }, status: 'success' };
});

/** How often the page asks the host how far a long job is. */
export const PROGRESS_POLL_MS = 250;

export const printJob = createAsyncThunk<
  {
    job: TicketOrVoucherJob;
    printer: PrinterRecord;
    status: 'success';
    warning: string | null;
    /** What the host recorded in the sale's ledger row (jobs with a ledger reference). */
    ledger: LedgerPrintRecord | null;
  },
  /** `openDrawer`: a cash sale, whose drawer opens before the pages (on printers with one). */
  { job: TicketOrVoucherJob; openDrawer?: boolean; extras?: PrintJobExtras },
  ThunkConfig & { rejectedMeta: { ledger: LedgerPrintRecord | null } }
>(
  'printer/printJob',
  async ({ job, openDrawer, extras }, { getState, rejectWithValue, dispatch }) => {
    const printer = selectDefaultPrinter(getState());
    if (!printer) return rejectWithValue(NO_PRINTER_TEXT, { ledger: null });
    // The host answers only at the end; meanwhile it tells how many pages the printer took.
    const poll = setInterval(() => {
      void PrinterService.progress().then((now) =>
        dispatch(printProgressChanged(now.active ? { sent: now.sent, total: now.total } : null)),
      );
    }, PROGRESS_POLL_MS);
    try {
      const { warning, ledger } = await PrinterService.print({ job, printer, openDrawer, extras });
      return { job, printer, status: 'success', warning, ledger };
    } catch (failure) {
      logError('printJob.error: ', failure);
      const ledger = failure instanceof PrintFailure ? failure.ledger : null;
      return rejectWithValue(messageOf(failure), { ledger });
    } finally {
      clearInterval(poll);
    }
  },
);

/**
 * Opens the cash drawer of the default printer, when it has one ("Abrir a gaveta de dinheiro"):
 * true when it opened, false when there is no drawer to open. `reason` goes to the support log.
 */
export const openCashDrawer = createAsyncThunk<boolean, { reason: string }, ThunkConfig>(
  'printer/openCashDrawer',
  async ({ reason }, { getState, rejectWithValue }) => {
    const printer = selectDrawerPrinter(getState());
    if (!printer) return false;
    try {
      await PrinterService.openDrawer(printer, reason);
      return true;
    } catch (failure) {
      logError('openCashDrawer.error: ', failure);
      return rejectWithValue(messageOf(failure));
    }
  },
);

export const checkPrinterStatus = createAsyncThunk<PrinterStatusName, PrinterRecord, ThunkConfig>(
  'printer/checkPrinterStatus',
  async (printer) => PrinterService.checkStatus(printer),
);

function refuse(state: PrinterState, error: string | undefined) {
  state.status = 'error';
  state.error = error ?? null;
}

const printerSlice = createSlice({
  name: 'printer',
  initialState,
  reducers: {
    unsetErrorPrinter(state) {
      state.error = null;
    },
    printProgressChanged(
      state,
      { payload }: PayloadAction<{ sent: number; total: number } | null>,
    ) {
      // A poll answered after the job ended must not bring the progress back.
      if (state.progress !== undefined) state.progress = payload;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(printJob.pending, (state) => {
        state.progress = null;
        state.warning = null;
      })
      .addCase(printJob.fulfilled, (state, { payload }) => {
        state.progress = undefined;
        state.warning = payload.warning;
      })
      .addCase(printJob.rejected, (state) => {
        state.progress = undefined;
      })
      .addCase(checkPrinterStatus.pending, (state, { meta }) => {
        state.statuses = { ...state.statuses, [meta.arg.id]: 'checking' };
      })
      .addCase(checkPrinterStatus.fulfilled, (state, { meta, payload }) => {
        state.statuses = { ...state.statuses, [meta.arg.id]: payload };
      })
      .addCase(initializePrinter.fulfilled, (state, { payload }) => {
        state.status = 'ready';
        state.error = null;
        if (payload) {
          state.printers = Array.isArray(payload.printers) ? payload.printers : [];
          state.settings = payload.settings ?? null;
        }
      })
      .addCase(addPrinter.fulfilled, (state, { payload }) => {
        state.printers.push(payload);
        state.status = 'ready';
        state.error = null;
      })
      .addCase(addPrinter.rejected, (state, { payload }) => refuse(state, payload))
      .addCase(updatePrinter.fulfilled, (state, { payload }) => {
        state.printers = state.printers.map((printer) =>
          printer.id === payload.id ? payload : printer,
        );
      })
      .addCase(updatePrinter.rejected, (state, { payload }) => refuse(state, payload))
      .addCase(removePrinter.rejected, (state, { payload }) => refuse(state, payload))
      .addCase(updateSectorSettingsPrinter.rejected, (state, { payload }) => refuse(state, payload))
      .addCase(removePrinter.fulfilled, (state, { payload: printerId }) => {
        state.printers = state.printers.filter((printer) => printer.id !== printerId);
        if (state.settings) {
          state.settings.sectors = (state.settings.sectors ?? []).filter(
            (assignment) => assignment.printer !== printerId,
          );
        }
      })
      .addCase(updateSectorSettingsPrinter.fulfilled, (state, { payload }) => {
        state.settings = { ...(state.settings ?? {}), sectors: [...payload] };
      });
  },
});

export const { unsetErrorPrinter, printProgressChanged } = printerSlice.actions;
export default printerSlice.reducer;

export const selectPrinterError = (state: WithPrinter) => state.printer.error;
export const selectPrinters = (state: WithPrinter) => state.printer.printers;
export const selectPrinterSettings = (state: WithPrinter) => state.printer.settings;
export const selectHasPrinter = (state: WithPrinter) => state.printer.printers.length > 0;
export const selectDefaultPrinter = (state: WithPrinter): PrinterRecord | null =>
  state.printer.printers[0] ?? null;
/** The default printer when it has a cash drawer, or null. */
export const selectDrawerPrinter = (state: WithPrinter): PrinterRecord | null => {
  const printer = selectDefaultPrinter(state);
  return printer?.openDrawer === true ? printer : null;
};
export const selectPrintProgress = (state: WithPrinter) => state.printer.progress ?? null;
export const selectPrintWarning = (state: WithPrinter) => state.printer.warning ?? null;
export const selectPrinterStatus = (state: WithPrinter, printerId: string) =>
  state.printer.statuses?.[printerId];
