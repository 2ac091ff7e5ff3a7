import { IconBeer, IconTicket } from '@tabler/icons-react';

/** The icon of a sale module by its `icon` name. */
export function SaleModuleIcon({ name, size = 48 }: { name: string; size?: number }) {
  return name === 'beer' ? <IconBeer size={size} /> : <IconTicket size={size} />;
}
