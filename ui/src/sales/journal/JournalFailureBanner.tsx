import { Affix, Alert } from '@mantine/core';
import { IconDeviceFloppy } from '@tabler/icons-react';
import { useAppSelector } from '../../app/hooks';
import { selectJournalWriteError } from './journalSlice';

export const JOURNAL_FAILURE_TITLE = 'Registro das vendas';

/**
 * Over every framed screen, and above the checkout, while the journal of this terminal's sales
 * cannot be written: until then no new registration starts.
 */
export function JournalFailureBanner() {
  const failure = useAppSelector(selectJournalWriteError);
  if (!failure) return null;
  return (
    <Affix position={{ top: 72, left: 16, right: 16 }} zIndex={400}>
      <Alert
        variant="filled"
        color="red"
        icon={<IconDeviceFloppy />}
        title={JOURNAL_FAILURE_TITLE}
        role="alert"
        maw={720}
        mx="auto"
      >
        {failure}
      </Alert>
    </Affix>
  );
}
