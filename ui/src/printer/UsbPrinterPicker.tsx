import { Button, Group, Loader, Radio, Stack, Text } from '@mantine/core';
import { IconRefresh } from '@tabler/icons-react';
import { useCallback, useEffect, useState } from 'react';
import type { UsbPrinterFound } from '../native';
import { PrinterService } from './PrinterService';
import { findModelByHostModel } from './printerCatalogue';

export const USB_SEARCHING_TEXT = 'Procurando impressoras USB...';
export const NO_USB_PRINTER_TEXT =
  'Nenhuma impressora USB encontrada. Ligue a impressora, conecte o cabo USB e clique em Atualizar.';

/** How the list names a printer: the catalogue's label when its model matched one. */
export function usbPrinterName(found: UsbPrinterFound): string {
  return (
    findModelByHostModel(found.catalogueModel)?.label ||
    [found.maker, found.model].filter(Boolean).join(' ') ||
    found.device
  );
}

interface UsbPrinterPickerProps {
  /** The device chosen, or empty. */
  device: string;
  error?: string;
  onChoose(found: UsbPrinterFound): void;
}

/** The USB printers attached to the computer (model, maker, device), asked again on "Atualizar". */
export function UsbPrinterPicker({ device, error, onChoose }: UsbPrinterPickerProps) {
  const [found, setFound] = useState<UsbPrinterFound[] | null>(null);
  const refresh = useCallback(async () => {
    setFound(null);
    setFound(await PrinterService.listUsbPrinters());
  }, []);
  useEffect(() => {
    void refresh();
  }, [refresh]);

  const choose = (value: string) => {
    const chosen = found?.find((candidate) => candidate.device === value);
    if (chosen) onChoose(chosen);
  };

  return (
    <Radio.Group
      label="Impressora USB:"
      value={device || null}
      onChange={choose}
      error={error}
      styles={error ? { label: { color: 'var(--mantine-color-error)' } } : undefined}
    >
      <Stack gap="xs" mt="xs">
        {found === null ? (
          <Group gap="xs">
            <Loader size="xs" />
            <Text size="sm">{USB_SEARCHING_TEXT}</Text>
          </Group>
        ) : found.length === 0 ? (
          <Text size="sm">{NO_USB_PRINTER_TEXT}</Text>
        ) : (
          found.map((printer) => (
            <Radio.Card key={printer.device} value={printer.device} p="xs" radius="md">
              <Group wrap="nowrap" align="flex-start">
                <Radio.Indicator />
                <Stack gap={0}>
                  <Text fw={600}>{usbPrinterName(printer)}</Text>
                  {printer.maker && <Text size="sm">{printer.maker}</Text>}
                  <Text size="sm">{printer.device}</Text>
                </Stack>
              </Group>
            </Radio.Card>
          ))
        )}
        <Button
          variant="light"
          size="xs"
          leftSection={<IconRefresh size={14} />}
          onClick={() => void refresh()}
          disabled={found === null}
          style={{ alignSelf: 'flex-start' }}
        >
          Atualizar
        </Button>
      </Stack>
    </Radio.Group>
  );
}
