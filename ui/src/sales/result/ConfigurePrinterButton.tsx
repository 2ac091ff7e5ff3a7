import { Button } from '@mantine/core';
import { IconSettings } from '@tabler/icons-react';
import { useLocation, useNavigate } from 'react-router';

export const CONFIGURE_PRINTER_TEXT = 'Configurar impressora';
/** Where the printer settings are; they come back to the sale with `returnTo`. */
export const PRINTER_SETTINGS_ROUTE = '/settings/printer';

/** Opens the printer settings, which come back to this sale, its print still waiting. */
export function ConfigurePrinterButton({ disabled }: { disabled?: boolean }) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  return (
    <Button
      variant="default"
      leftSection={<IconSettings size={18} />}
      disabled={disabled}
      onClick={() => navigate(PRINTER_SETTINGS_ROUTE, { state: { returnTo: pathname } })}
    >
      {CONFIGURE_PRINTER_TEXT}
    </Button>
  );
}
