import { Button, Divider, Group, Modal, Stack, TextInput } from '@mantine/core';
import { IconCheck } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { BusyButton, confirmLargeAmount, FeedbackBox, MoneyInput } from '../../widgets';
import {
  addCashCashier,
  commitTransactionCashier,
  selectCashierError,
  selectCashierStatus,
  withdrawCashCashier,
} from '../cashierSlice';
import { CountedCloseForm } from '../close/CountedCloseForm';
import { useCashDrawer } from '../drawer/useCashDrawer';
import { showToast } from '../../widgets/toast';
import { CASH_OPERATIONS, type CashOperationKind } from './cashOperations';
import { makeCashSlipJob, printCashDocument } from './cashSlip';

/** A slip that did not print is told as long as any print failure. */
const SLIP_FAILURE_TOAST_MS = 10_000;

export interface CashOperationDialogProps {
  /** The operation shown, or null while the dialog is closed. */
  kind: CashOperationKind | null;
  onClose: () => void;
}

/** Addition, withdrawal or closing of the register, with its amount where it takes one. */
export function CashOperationDialog({ kind, onClose }: CashOperationDialogProps) {
  const dispatch = useAppDispatch();
  const processing = useAppSelector(selectCashierStatus) === 'processing';
  const [succeeded, setSucceeded] = useState(false);

  // Every way out (button, outside click, escape) comes here.
  const close = () => {
    if (processing) return;
    // A closing becomes the register's state only now.
    if (kind === 'closing' && succeeded) void dispatch(commitTransactionCashier());
    setSucceeded(false);
    onClose();
  };

  return (
    <Modal
      opened={kind !== null}
      onClose={close}
      title={kind ? CASH_OPERATIONS[kind].title : undefined}
      centered
      withCloseButton={false}
    >
      {kind === 'closing' && (
        <CountedCloseForm onClosed={() => setSucceeded(true)} onCancel={close} />
      )}
      {kind && kind !== 'closing' && (
        <CashOperationForm
          kind={kind}
          succeeded={succeeded}
          onSuccess={() => setSucceeded(true)}
          onClose={close}
        />
      )}
    </Modal>
  );
}

interface CashOperationFormProps {
  kind: Exclude<CashOperationKind, 'closing'>;
  succeeded: boolean;
  onSuccess: () => void;
  onClose: () => void;
}

function CashOperationForm({ kind, succeeded, onSuccess, onClose }: CashOperationFormProps) {
  const dispatch = useAppDispatch();
  const user = useAppSelector((state) => state.auth.user);
  const error = useAppSelector(selectCashierError);
  const processing = useAppSelector(selectCashierStatus) === 'processing';
  const operation = CASH_OPERATIONS[kind];
  const { openDrawer } = useCashDrawer();
  // Every opening starts with an empty field: the form is mounted afresh each time.
  const [amount, setAmount] = useState<number | null>(null);
  const [reason, setReason] = useState('');
  // The success notice takes Enter for "Fechar" (its "Confirmar" is gone with the focus).
  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (succeeded) closeButton.current?.focus();
  }, [succeeded]);

  const confirm = async () => {
    if (processing || succeeded) return;
    if (operation.withAmount && !(await confirmLargeAmount(amount))) return;
    const run =
      kind === 'addition'
        ? dispatch(addCashCashier(amount))
        : dispatch(withdrawCashCashier(amount));
    try {
      await run.unwrap();
    } catch {
      // The store keeps the refusal text; the feedback box shows it.
      return;
    }
    onSuccess();
    // The money goes in or out of the drawer now, and its slip is signed for it.
    void openDrawer(operation.title);
    if (amount !== null)
      void dispatch(
        printCashDocument(
          makeCashSlipJob(kind === 'addition' ? 'reforco' : 'sangria', amount, reason, user),
        ),
      )
        .unwrap()
        .catch((failure: unknown) =>
          showToast({ kind: 'error', message: String(failure), autoClose: SLIP_FAILURE_TOAST_MS }),
        );
  };

  return (
    <Stack gap="md">
      {error ? (
        <FeedbackBox kind="error" message={error} />
      ) : succeeded ? (
        <FeedbackBox kind="success" title={operation.textAfter} />
      ) : (
        <FeedbackBox kind="info" title={operation.textBefore} />
      )}
      {operation.withAmount && !succeeded && (
        <MoneyInput
          aria-label="Valor"
          placeholder="R$ 0,00"
          data-autofocus
          value={amount}
          onChange={setAmount}
          onSubmit={() => void confirm()}
        />
      )}
      {operation.withAmount && !succeeded && (
        <TextInput
          label="Motivo (opcional)"
          value={reason}
          onChange={(event) => setReason(event.currentTarget.value)}
          maxLength={120}
        />
      )}
      <Divider />
      <Group justify="space-between">
        <Button ref={closeButton} variant="default" disabled={processing} onClick={onClose}>
          {succeeded ? 'Fechar' : 'Cancelar'}
        </Button>
        {!succeeded && (
          <BusyButton busy={processing} leftSection={<IconCheck size={18} />} onClick={confirm}>
            Confirmar
          </BusyButton>
        )}
      </Group>
    </Stack>
  );
}
