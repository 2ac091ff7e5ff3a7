import { Affix, Alert } from '@mantine/core';
import { IconDeviceFloppy } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import {
  ledgerRecoveryDismissed,
  selectJournalWriteError,
  selectLedgerRecovered,
} from './journalSlice';

export const JOURNAL_FAILURE_TITLE = 'Registro das vendas';

/**
 * Over every framed screen, and above the checkout, while the ledger of this terminal's sales
 * cannot be written (until then no new registration starts), or after it was found damaged and
 * rebuilt (until the operator closes it).
 */
export function JournalFailureBanner() {
  const dispatch = useAppDispatch();
  const writeError = useAppSelector(selectJournalWriteError);
  const recovered = useAppSelector(selectLedgerRecovered);
  const failure = writeError ?? recovered;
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
        withCloseButton={!writeError}
        closeButtonLabel="Fechar"
        onClose={() => dispatch(ledgerRecoveryDismissed())}
      >
        {failure}
      </Alert>
    </Affix>
  );
}
