import { Button, Divider, ScrollArea, Stack } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconPlus } from '@tabler/icons-react';
import { useState } from 'react';
import { useAppDispatch, useAppSelector } from '../app/hooks';
import { ScreenFrame } from '../app/frame/ScreenFrame';
import { openConfirmDialog } from '../widgets/confirmDialog';
import { FeedbackBox } from '../widgets/FeedbackBox';
import { PrinterFormDialog } from './PrinterFormDialog';
import { PrinterListRow } from './PrinterListRow';
import { ReturnToSaleButton } from './ReturnToSaleButton';
import { formValuesOf, NEW_PRINTER_FORM, type PrinterFormValues } from './printerForm';
import type { PrinterRecord } from './printerRecords';
import {
  removePrinter,
  selectHasPrinter,
  selectPrinters,
  testPrinter,
  unsetErrorPrinter,
} from './printerSlice';

// Print failures stay longer: the operator has to read the host's text.
const PRINT_FAILURE_TOAST_MS = 10_000;

/** Route "/settings/printer": add, change, remove and test the terminal's printer. */
export function PrinterSettingsScreen() {
  const dispatch = useAppDispatch();
  const printers = useAppSelector(selectPrinters);
  const hasPrinter = useAppSelector(selectHasPrinter);
  const [formValues, setFormValues] = useState<PrinterFormValues | null>(null);

  const openForm = (values: PrinterFormValues) => {
    dispatch(unsetErrorPrinter());
    setFormValues(values);
  };

  // Told only once the host wrote it; a refused write keeps the printer listed.
  const remove = async (printer: PrinterRecord) => {
    try {
      await dispatch(removePrinter(printer.id)).unwrap();
    } catch (failure) {
      notifications.show({ color: 'red', message: String(failure) });
      return;
    }
    notifications.show({ color: 'green', message: 'Impressora removida com sucesso!' });
  };

  const confirmRemoval = (printer: PrinterRecord) =>
    openConfirmDialog({
      title: 'Tem certeza que deseja remover?',
      message: 'Ao remover a impressora, ela será desvinculada do sistema.',
      onConfirm: () => void remove(printer),
    });

  const printTestPage = async (printer: PrinterRecord) => {
    try {
      await dispatch(
        testPrinter({
          printerId: printer.id,
          printText: `Impressão enviada para a impressora:\n${printer.name}`,
        }),
      ).unwrap();
      notifications.show({ color: 'green', message: 'Impressão de teste enviada com sucesso!' });
    } catch (refusal) {
      notifications.show({
        color: 'red',
        message: `Não foi possível realizar a impressão de teste!\n\n${String(refusal)}`,
        autoClose: PRINT_FAILURE_TOAST_MS,
        styles: { description: { whiteSpace: 'pre-line' } },
      });
    }
  };

  return (
    <ScreenFrame
      title="Configurar impressora"
      description="Gerencie as configurações da impressora padrão."
    >
      <Stack h="100%">
        {/* In the content, not beside the title, where a print failure's toast lies over it. */}
        <ReturnToSaleButton />
        {!hasPrinter && (
          <Button
            leftSection={<IconPlus size={16} />}
            onClick={() => openForm(NEW_PRINTER_FORM)}
            style={{ alignSelf: 'flex-start' }}
          >
            Adicionar impressora
          </Button>
        )}
        <Divider />
        <ScrollArea style={{ flex: 1 }}>
          {printers.length === 0 ? (
            <FeedbackBox
              title="Nenhuma impressora adicionada!"
              message="Ainda não foi adicionada nenhuma impressora!"
            />
          ) : (
            <Stack>
              {printers.map((printer) => (
                <PrinterListRow
                  key={printer.id}
                  printer={printer}
                  onUpdate={() => openForm(formValuesOf(printer))}
                  onRemove={() => confirmRemoval(printer)}
                  onTest={() => void printTestPage(printer)}
                />
              ))}
            </Stack>
          )}
        </ScrollArea>
      </Stack>
      <PrinterFormDialog initialValues={formValues} onClose={() => setFormValues(null)} />
    </ScreenFrame>
  );
}
