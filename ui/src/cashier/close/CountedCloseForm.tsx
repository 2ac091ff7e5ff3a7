import { Button, Divider, Group, Stack, Text, TextInput } from '@mantine/core';
import { IconCheck, IconPrinter } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { amountsEqual } from '../../core/format/amounts';
import { formatMoney } from '../../core/format/formatMoney';
import { BusyButton, FeedbackBox, MoneyInput, useFirstFocus } from '../../widgets';
import { showToast } from '../../widgets/toast';
import { closeCashier, loadBalanceCashier, selectCashierError } from '../cashierSlice';
import { printCashDocument } from '../control/cashSlip';
import { useCashDrawer } from '../drawer/useCashDrawer';
import {
  closingFiguresOf,
  differenceOf,
  makeClosingReportJob,
  type ClosingFigures,
} from './closingReport';

export const COUNT_TEXT = 'Conte o dinheiro da gaveta';
export const COUNTED_LABEL = 'Dinheiro contado';
export const JUSTIFICATION_LABEL = 'Justificativa da diferença';
export const CLOSED_TEXT = 'Caixa fechado com sucesso! :)';
export const REPORT_PRINT_TEXT = 'Imprimir fechamento';
const CLOSING_DRAWER_REASON = 'Fechamento de caixa';
/** A print failure stays as long as any print failure. */
const PRINT_FAILURE_TOAST_MS = 10_000;

type Step = 'count' | 'compare' | 'closed';

/**
 * The closing of the register as a count: the drawer's cash typed in, then expected (the
 * register's balance), counted and the difference; a difference needs its justification. The
 * closing report prints once the service closed the register.
 */
export function CountedCloseForm({
  onClosed,
  onCancel,
}: {
  onClosed: () => void;
  onCancel: () => void;
}) {
  const dispatch = useAppDispatch();
  const user = useAppSelector((state) => state.auth.user);
  const storeError = useAppSelector(selectCashierError);
  const [step, setStep] = useState<Step>('count');
  const [counted, setCounted] = useState<number | null>(null);
  const [figures, setFigures] = useState<ClosingFigures | null>(null);
  const [justification, setJustification] = useState('');
  const [busy, setBusy] = useState(false);
  const [report, setReport] = useState<ReturnType<typeof makeClosingReportJob> | null>(null);
  // Enter closes the closing's notice.
  const closeButton = useFirstFocus<HTMLButtonElement>(step === 'closed');
  const { openDrawer } = useCashDrawer();

  // The drawer opens to be counted.
  useEffect(() => {
    void openDrawer(CLOSING_DRAWER_REASON);
  }, [openDrawer]);

  const difference = figures && counted !== null ? differenceOf(counted, figures.expected) : 0;
  const differs = !amountsEqual(difference, 0);
  const justified = !differs || justification.trim() !== '';

  const compare = async () => {
    if (busy || counted === null) return;
    setBusy(true);
    try {
      // The statement gives the register's cash and the report's figures.
      setFigures(closingFiguresOf(await dispatch(loadBalanceCashier()).unwrap()));
      setStep('compare');
    } catch {
      // The store keeps the refusal text; the feedback box shows it.
    } finally {
      setBusy(false);
    }
  };

  const print = async (job: ReturnType<typeof makeClosingReportJob>) => {
    try {
      await dispatch(printCashDocument(job)).unwrap();
    } catch (failure) {
      showToast({ kind: 'error', message: String(failure), autoClose: PRINT_FAILURE_TOAST_MS });
    }
  };

  const close = async () => {
    if (busy || counted === null || !figures || !justified) return;
    setBusy(true);
    const reason = differs ? justification.trim() : null;
    try {
      await dispatch(closeCashier({ counted, justification: reason })).unwrap();
    } catch {
      setBusy(false);
      return;
    }
    setBusy(false);
    setStep('closed');
    onClosed();
    const job = makeClosingReportJob(figures, counted, reason, user);
    setReport(job);
    await print(job);
  };

  if (step === 'closed')
    return (
      <Stack gap="md">
        <FeedbackBox kind="success" title={CLOSED_TEXT} />
        <Divider />
        <Group justify="space-between">
          <Button ref={closeButton} variant="default" onClick={onCancel}>
            Fechar
          </Button>
          {report && (
            <Button
              variant="light"
              leftSection={<IconPrinter size={18} />}
              onClick={() => void print(report)}
            >
              {REPORT_PRINT_TEXT}
            </Button>
          )}
        </Group>
      </Stack>
    );

  return (
    <Stack gap="md">
      {storeError ? (
        <FeedbackBox kind="error" message={storeError} />
      ) : (
        <FeedbackBox kind="info" title={COUNT_TEXT} />
      )}
      {step === 'count' && (
        <MoneyInput
          aria-label={COUNTED_LABEL}
          placeholder="R$ 0,00"
          data-autofocus
          value={counted}
          onChange={setCounted}
          onSubmit={() => void compare()}
        />
      )}
      {step === 'compare' && figures && (
        <Stack gap={4} aria-label="Conferência do caixa" role="group">
          <Group justify="space-between">
            <Text size="sm">Esperado em caixa</Text>
            <Text size="sm" fw={700}>
              {formatMoney(figures.expected)}
            </Text>
          </Group>
          <Group justify="space-between">
            <Text size="sm">Contado</Text>
            <Text size="sm" fw={700}>
              {formatMoney(counted)}
            </Text>
          </Group>
          <Group justify="space-between">
            <Text size="sm">Diferença</Text>
            <Text size="sm" fw={700} c={differs ? 'red' : undefined}>
              {formatMoney(difference)}
            </Text>
          </Group>
          {differs && (
            <TextInput
              mt="sm"
              label={JUSTIFICATION_LABEL}
              description="O valor contado difere do esperado: diga por quê antes de fechar."
              value={justification}
              onChange={(event) => setJustification(event.currentTarget.value)}
              maxLength={300}
              required
              data-autofocus
            />
          )}
        </Stack>
      )}
      <Divider />
      <Group justify="space-between">
        <Button
          variant="default"
          disabled={busy}
          onClick={step === 'compare' ? () => setStep('count') : onCancel}
        >
          {step === 'compare' ? 'Voltar' : 'Cancelar'}
        </Button>
        {step === 'count' ? (
          <BusyButton busy={busy} disabled={counted === null} onClick={() => void compare()}>
            Continuar
          </BusyButton>
        ) : (
          <BusyButton
            busy={busy}
            disabled={!justified}
            leftSection={<IconCheck size={18} />}
            onClick={() => void close()}
          >
            Fechar caixa
          </BusyButton>
        )}
      </Group>
    </Stack>
  );
}
