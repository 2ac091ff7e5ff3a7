import { ActionIcon, Button, Group, Menu, Paper, Stack, Text } from '@mantine/core';
import { IconPencil, IconPrinter, IconRefresh, IconSettings, IconTrash } from '@tabler/icons-react';
import { useEffect } from 'react';
import { useAppDispatch, useAppSelector } from '../app/hooks';
import { PrinterStatusBadge } from './PrinterStatusBadge';
import { findConnectionType, findPrinterModel } from './printerCatalogue';
import { paperWidthOf, type PrinterRecord } from './printerRecords';
import { checkPrinterStatus, selectPrinterStatus } from './printerSlice';

function connectionText(printer: PrinterRecord): string {
  if (printer.connectionType === 'ethernet') return `IP: ${printer.connectionAddress}`;
  return findConnectionType(printer.connectionType)?.label ?? printer.connectionType;
}

interface PrinterListRowProps {
  printer: PrinterRecord;
  onUpdate(): void;
  onRemove(): void;
  onTest(): void;
}

export function PrinterListRow({ printer, onUpdate, onRemove, onTest }: PrinterListRowProps) {
  const dispatch = useAppDispatch();
  const status = useAppSelector((state) => selectPrinterStatus(state, printer.id));
  const asksStatus = printer.connectionType === 'ethernet' || printer.connectionType === 'usb';
  // Each network or USB printer is asked how it is when the screen shows it.
  useEffect(() => {
    if (asksStatus) void dispatch(checkPrinterStatus(printer));
    // Asked again only when the printer's address changes; "Verificar" asks on demand.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [dispatch, asksStatus, printer.id, printer.connectionAddress]);
  return (
    <Paper withBorder p="sm" radius="md">
      <Group justify="space-between" wrap="nowrap">
        <Group wrap="nowrap">
          <IconPrinter size={32} stroke={1.5} />
          <Stack gap={0}>
            <Text fw={600}>{printer.name}</Text>
            <Text size="sm">{findPrinterModel(printer.model)?.label ?? printer.model}</Text>
            <Text size="sm" c="dimmed">
              {connectionText(printer)}
            </Text>
            <Text size="sm" c="dimmed">
              Papel de {paperWidthOf(printer)}mm
            </Text>
          </Stack>
        </Group>
        {asksStatus && (
          <Group gap="xs" wrap="nowrap" ml="auto">
            {status && <PrinterStatusBadge status={status} />}
            <Button
              size="xs"
              variant="light"
              leftSection={<IconRefresh size={14} />}
              disabled={status === 'checking'}
              onClick={() => void dispatch(checkPrinterStatus(printer))}
            >
              Verificar
            </Button>
          </Group>
        )}
        <Menu position="bottom-end" withinPortal>
          <Menu.Target>
            <ActionIcon variant="subtle" size="lg" aria-label={`Opções de ${printer.name}`}>
              <IconSettings size={20} />
            </ActionIcon>
          </Menu.Target>
          <Menu.Dropdown>
            <Menu.Item leftSection={<IconPencil size={16} />} onClick={onUpdate}>
              Atualizar
            </Menu.Item>
            <Menu.Item leftSection={<IconTrash size={16} />} onClick={onRemove}>
              Remover
            </Menu.Item>
            <Menu.Item leftSection={<IconPrinter size={16} />} onClick={onTest}>
              Testar
            </Menu.Item>
          </Menu.Dropdown>
        </Menu>
      </Group>
    </Paper>
  );
}
