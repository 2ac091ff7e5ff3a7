import { ActionIcon, Group, Menu, Paper, Stack, Text } from '@mantine/core';
import { IconPencil, IconPrinter, IconSettings, IconTrash } from '@tabler/icons-react';
import { findConnectionType, findPrinterModel } from './printerCatalogue';
import { paperWidthOf, type PrinterRecord } from './printerRecords';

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
