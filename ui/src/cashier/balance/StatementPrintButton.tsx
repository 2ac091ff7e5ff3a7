import { Button } from '@mantine/core';
import { IconPrinter } from '@tabler/icons-react';
import { useState } from 'react';
import { useAppDispatch } from '../../app/hooks';
import { PrintProgressText } from '../../printer/PrintProgressText';
import { showToast } from '../../widgets/toast';
import type { CashierRecord } from '../cashierTypes';
import { printCashierStatement } from './printStatement';

// Print failures stay longer: the operator has to read the host's text.
const PRINT_FAILURE_TOAST_MS = 10_000;

/** Prints the statement on the configured printer: `record`, or the service's after a closing. */
export function StatementPrintButton({
  record,
  label = 'Imprimir',
}: {
  record: CashierRecord | null;
  label?: string;
}) {
  const dispatch = useAppDispatch();
  const [printing, setPrinting] = useState(false);

  const print = async () => {
    setPrinting(true);
    try {
      await dispatch(printCashierStatement(record)).unwrap();
      showToast({ kind: 'success', message: 'Extrato enviado para a impressora.' });
    } catch (failure) {
      showToast({
        kind: 'error',
        message: typeof failure === 'string' ? failure : 'Ocorreu um erro inesperado na impressão.',
        autoClose: PRINT_FAILURE_TOAST_MS,
      });
    } finally {
      setPrinting(false);
    }
  };

  return (
    <>
      <Button
        variant="light"
        leftSection={<IconPrinter size={18} />}
        loading={printing}
        onClick={() => void print()}
      >
        {label}
      </Button>
      {printing && <PrintProgressText />}
    </>
  );
}
