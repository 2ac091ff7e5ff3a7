import { Divider, Group, Modal, Stack, TextInput } from '@mantine/core';
import { useCallback, useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { useAppSelector } from '../../app/hooks';
import { BusyButton } from '../../widgets/BusyButton';
import { FeedbackBox } from '../../widgets/FeedbackBox';
import {
  PIN_CHECK_FAILED_TEXT,
  PIN_ENTRY_LENGTH,
  PIN_PROMPT_TEXT,
  PinRefused,
  pinOf,
  verifyPin,
} from './pinCheck';

export const DEFAULT_PIN_TITLE = 'Autorização';

export interface PinDialogOptions {
  title?: string;
  /** Runs once the PIN is accepted, before the dialog closes. */
  onSuccess: () => void;
  /**
   * Give the focus back to where it was when the dialog closes (default). Off when the action
   * opens a dialog of its own, which takes the focus.
   */
  returnFocus?: boolean;
}

export interface PinDialogControl {
  openPinDialog(options: PinDialogOptions): void;
  closePinDialog(): void;
  /** Render this in the screen that uses the dialog. */
  pinDialog: ReactElement;
}

interface PinRequest extends PinDialogOptions {
  opening: number;
}

/** One administrative PIN dialog for the calling screen. */
export function usePinDialog(): PinDialogControl {
  const [request, setRequest] = useState<PinRequest | null>(null);
  const openings = useRef(0);
  // Kept past the closing, which is when the dialog reads it.
  const [returnFocus, setReturnFocus] = useState(true);

  const openPinDialog = useCallback((options: PinDialogOptions) => {
    openings.current += 1;
    setReturnFocus(options.returnFocus ?? true);
    setRequest({ ...options, opening: openings.current });
  }, []);
  // Closing forgets the title and the action.
  const closePinDialog = useCallback(() => setRequest(null), []);

  const pinDialog = (
    <Modal
      opened={request !== null}
      onClose={closePinDialog}
      title={request?.title || DEFAULT_PIN_TITLE}
      centered
      size="sm"
      returnFocus={returnFocus}
    >
      {/* A fresh entry, failure and check flag on every opening. */}
      {request && (
        <PinForm key={request.opening} onSuccess={request.onSuccess} onDone={closePinDialog} />
      )}
    </Modal>
  );

  return useMemo(
    () => ({ openPinDialog, closePinDialog, pinDialog }),
    // The element changes with every request; the functions never do.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [openPinDialog, closePinDialog, request, returnFocus],
  );
}

function PinForm({ onSuccess, onDone }: { onSuccess: () => void; onDone: () => void }) {
  const digest = useAppSelector((state) => state.auth.user?.settings?.permission?.pin);
  const [entry, setEntry] = useState('');
  const [failure, setFailure] = useState<string | null>(null);
  const [processing, setProcessing] = useState(false);
  // Inverted at each check: a check runs when the fourth digit arrives and once more at the
  // change after it, so deleting a digit after a refusal says the PIN is too short.
  const checkFlag = useRef(false);
  const latestCheck = useRef(0);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const check = async (pin: string) => {
    latestCheck.current += 1;
    const run = latestCheck.current;
    // An answer that arrives after the dialog closed or after a newer check is dropped, so a
    // closed dialog never runs its action.
    const stillWanted = () => mounted.current && run === latestCheck.current;
    try {
      await verifyPin(pin, digest, () => {
        setProcessing(true);
        setFailure(null);
      });
    } catch (refusal) {
      if (!stillWanted()) return;
      setProcessing(false);
      setFailure(
        refusal instanceof PinRefused && refusal.message ? refusal.message : PIN_CHECK_FAILED_TEXT,
      );
      // A refused PIN is typed again from the start: the entry empties and the next check
      // waits for four new digits.
      setEntry('');
      checkFlag.current = false;
      return;
    }
    if (!stillWanted()) return;
    try {
      onSuccess();
    } finally {
      onDone();
    }
  };

  const change = (value: string) => {
    const next = value.slice(0, PIN_ENTRY_LENGTH);
    setEntry(next);
    const pin = pinOf(next);
    if (pin.length === 4 || checkFlag.current) {
      checkFlag.current = !checkFlag.current;
      void check(pin);
    }
  };

  return (
    <Stack gap="md">
      {failure ? (
        <FeedbackBox kind="error" message={failure} />
      ) : (
        <FeedbackBox kind="info" title="" message={PIN_PROMPT_TEXT} />
      )}
      <TextInput
        type="password"
        aria-label="PIN"
        data-autofocus
        autoComplete="off"
        maxLength={PIN_ENTRY_LENGTH}
        value={entry}
        onFocus={(event) => event.currentTarget.select()}
        onChange={(event) => change(event.currentTarget.value)}
        styles={{
          // The indent balances the spacing after the last character, so the dots stay centred.
          input: {
            textAlign: 'center',
            fontSize: 32,
            height: 64,
            letterSpacing: '0.75em',
            textIndent: '0.75em',
          },
        }}
      />
      <Divider />
      <Group justify="flex-end">
        <BusyButton busy={processing} color="red" variant="subtle" tt="uppercase" onClick={onDone}>
          Cancelar
        </BusyButton>
      </Group>
    </Stack>
  );
}
