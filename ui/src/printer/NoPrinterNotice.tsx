import { Alert, Button, Group, Text } from '@mantine/core';
import { IconPrinterOff } from '@tabler/icons-react';
import { useNavigate } from 'react-router';
import { useAppSelector } from '../app/hooks';
import { selectHasPrinter } from './printerSlice';

export const NO_PRINTER_NOTICE_TEXT =
  'Nenhuma impressora configurada: as vendas não serão impressas.';

/** Shown before any money is taken while no printer is configured; selling stays allowed. */
export function NoPrinterNotice() {
  const hasPrinter = useAppSelector(selectHasPrinter);
  const navigate = useNavigate();
  if (hasPrinter) return null;
  return (
    <Alert variant="light" color="yellow" icon={<IconPrinterOff />} py="xs" mb="md" role="status">
      <Group justify="space-between" wrap="nowrap" gap="sm">
        <Text size="sm">{NO_PRINTER_NOTICE_TEXT}</Text>
        <Button
          size="xs"
          variant="light"
          color="yellow"
          onClick={() => navigate('/settings/printer')}
        >
          Ajustes
        </Button>
      </Group>
    </Alert>
  );
}
