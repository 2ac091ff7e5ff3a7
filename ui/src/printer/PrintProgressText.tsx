import { Text } from '@mantine/core';
import { useAppSelector } from '../app/hooks';
import { selectPrintProgress } from './printerSlice';

export const printProgressText = (sent: number, total: number) =>
  `Imprimindo ${sent} de ${total}...`;

/** How far a long job is, while it prints. */
export function PrintProgressText() {
  const progress = useAppSelector(selectPrintProgress);
  if (!progress) return null;
  return (
    <Text size="sm" c="dimmed" role="status" aria-live="polite">
      {printProgressText(progress.sent, progress.total)}
    </Text>
  );
}
