import { isAnyOf } from '@reduxjs/toolkit';
import type { AppStartListening } from '../app/listenerMiddleware';
import { PrinterService } from './PrinterService';
import {
  addPrinter,
  removePrinter,
  updatePrinter,
  updateSectorSettingsPrinter,
} from './printerSlice';

/** Writes the printer state to the settings file after every accepted change. */
export function registerPrinterPersistenceListener(startListening: AppStartListening): void {
  startListening({
    matcher: isAnyOf(
      addPrinter.fulfilled,
      updatePrinter.fulfilled,
      removePrinter.fulfilled,
      updateSectorSettingsPrinter.fulfilled,
    ),
    effect: (_action, api) => {
      const { printers, settings } = api.getState().printer;
      PrinterService.save({ printers, settings });
    },
  });
}
