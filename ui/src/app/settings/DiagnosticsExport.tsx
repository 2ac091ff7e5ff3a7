import { Button, Loader, Stack, Text } from '@mantine/core';
import { IconFileZip } from '@tabler/icons-react';
import { useState } from 'react';
import { logError } from '../../core/log';
import { invoke } from '../../native';
import { showToast } from '../../widgets/toast';

function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure ?? '');
}

/**
 * "Exportar diagnóstico": the host asks for a folder in the native dialog and writes the support
 * archive there (logs, settings without secrets, versions, printers); the screen says where.
 */
export function DiagnosticsExport() {
  const [exporting, setExporting] = useState(false);
  const [savedTo, setSavedTo] = useState<string | null>(null);

  const exportDiagnostics = async () => {
    setExporting(true);
    try {
      const file = await invoke('export_diagnostics');
      if (file) {
        setSavedTo(file);
        showToast({ kind: 'success', message: `Diagnóstico salvo em ${file}`, autoClose: 10_000 });
      }
    } catch (failure) {
      logError('exportDiagnostics.error: ', failure);
      showToast({
        kind: 'error',
        message: `Não foi possível exportar o diagnóstico! ${failureText(failure)}`,
        autoClose: 10_000,
      });
    }
    setExporting(false);
  };

  return (
    <Stack gap={4}>
      {exporting ? (
        <Button fullWidth disabled leftSection={<Loader size="xs" color="gray" />}>
          {' Exportando diagnóstico'}
        </Button>
      ) : (
        <Button
          fullWidth
          variant="default"
          leftSection={<IconFileZip size={18} />}
          onClick={() => void exportDiagnostics()}
        >
          {' Exportar diagnóstico'}
        </Button>
      )}
      {savedTo && (
        <Text size="xs" c="dimmed" style={{ wordBreak: 'break-all' }}>
          {`Diagnóstico salvo em ${savedTo}`}
        </Text>
      )}
    </Stack>
  );
}
