import { Badge } from '@mantine/core';
import type { PrinterRowStatus } from './printerSlice';

const LOOKS: Record<PrinterRowStatus, { label: string; color: string }> = {
  ready: { label: 'Pronta', color: 'green' },
  paper_low: { label: 'Pouco papel', color: 'yellow' },
  paper_out: { label: 'Sem papel', color: 'red' },
  cover_open: { label: 'Tampa aberta', color: 'orange' },
  error: { label: 'Com erro', color: 'red' },
  unreachable: { label: 'Sem resposta', color: 'gray' },
  no_status: { label: 'Não informa status', color: 'blue' },
  checking: { label: 'Verificando...', color: 'gray' },
};

export const printerStatusLabel = (status: PrinterRowStatus) => LOOKS[status].label;

/** A printer's last known status, coloured by state. */
export function PrinterStatusBadge({ status }: { status: PrinterRowStatus }) {
  const look = LOOKS[status] ?? LOOKS.error;
  return (
    <Badge color={look.color} variant="light" aria-label={`Status: ${look.label}`}>
      {look.label}
    </Badge>
  );
}
