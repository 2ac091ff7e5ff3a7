import { Alert, Button, Group, Text } from '@mantine/core';
import { IconPrinterOff, IconRefresh } from '@tabler/icons-react';
import type { ReactNode, Ref } from 'react';

export const PRINT_FAILURE_TITLE = 'A impressão falhou!';
export const PRINT_FAILURE_HINT = 'Verifique a impressora e tente imprimir novamente.';

/** A failed print inside the sale result view: its cause, "Tentar imprimir" and the settings. */
export function PrintFailureNotice({
  cause,
  busy,
  onRetry,
  settingsAction,
  retryRef,
  retryText = 'Tentar imprimir',
  otherAction,
  chooser,
  children,
}: {
  cause: string;
  busy: boolean;
  /** Without it the notice offers no retry (the view's own button prints again). */
  onRetry?: () => void;
  /** The way to the printer settings ("Configurar impressora"). */
  settingsAction?: ReactNode;
  retryRef?: Ref<HTMLButtonElement>;
  /** The retry's text when the print goes on from a page ("Imprimir as 15 páginas que faltam"). */
  retryText?: string;
  /** A lesser choice beside the retry ("Reimprimir todas (2ª via)"). */
  otherAction?: ReactNode;
  /** The first page to print, beside the retry, when the operator must choose it. */
  chooser?: ReactNode;
  /** What the operator should know of a cut print, in place of the hint. */
  children?: ReactNode;
}) {
  return (
    <Alert
      variant="light"
      color="red"
      icon={<IconPrinterOff />}
      title={PRINT_FAILURE_TITLE}
      w="100%"
      maw={560}
    >
      <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
        {cause}
      </Text>
      {/* A cut print says itself what to check; the view stays within 768 pixels' height. */}
      {children ?? (
        <Text size="sm" mt={4}>
          {PRINT_FAILURE_HINT}
        </Text>
      )}
      <Group mt="sm" gap="sm" align="flex-end">
        {onRetry && chooser}
        {onRetry && (
          <Button
            color="red"
            leftSection={<IconRefresh size={18} />}
            loading={busy}
            onClick={onRetry}
            ref={retryRef}
          >
            {retryText}
          </Button>
        )}
        {otherAction}
        {settingsAction}
      </Group>
    </Alert>
  );
}
