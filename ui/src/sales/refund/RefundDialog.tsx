import {
  Button,
  Checkbox,
  Divider,
  Group,
  List,
  Modal,
  Radio,
  Stack,
  Text,
  TextInput,
} from '@mantine/core';
import { IconArrowBackUp, IconCheck } from '@tabler/icons-react';
import { useEffect, useMemo, useState } from 'react';
import { useAppDispatch } from '../../app/hooks';
import { getErrorText } from '../../core/api/errorText';
import { formatMoney } from '../../core/format/formatMoney';
import { BusyButton } from '../../widgets/BusyButton';
import { FeedbackBox } from '../../widgets/FeedbackBox';
import { useFirstFocus } from '../../widgets/firstFocus';
import { LoadingView } from '../../widgets/LoadingView';
import { showToast } from '../../widgets/toast';
import type { JournalEntry } from '../journal/journalTypes';
import { OrderService } from '../order/OrderService';
import type { OrderRecord } from '../order/orderTypes';
import { PRINT_FAILURE_TOAST_MS } from '../result/SaleResultView';
import { estimateRefund } from './refundAmounts';
import { refundSale, type RefundOutcome } from './refundSale';
import {
  CHOOSE_ITEMS_TEXT,
  CONFIRM_REFUND_TEXT,
  confirmationText,
  CONTINUE_TEXT,
  moneyBackText,
  NOTHING_TO_REFUND_TEXT,
  OTHER_REASON_LABEL,
  PART_REFUSED_TITLE,
  REASON_LABEL,
  REFUND_DIALOG_TITLE,
  REFUND_DONE_TITLE,
  REFUND_WHOLE_TEXT,
} from './refundTexts';
import {
  orderItemsOf,
  OTHER_REASON,
  reasonText,
  REFUND_REASONS,
  refundedCodesOf,
  type RefundReason,
} from './refundTypes';

type Step = 'choose' | 'confirm' | 'partRefused' | 'done';

/** The refund of a paid sale: what goes back and why, a confirmation, then the money's way back. */
export function RefundDialog({
  entry,
  onClose,
}: {
  entry: JournalEntry | null;
  onClose: () => void;
}) {
  return (
    <Modal opened={entry !== null} onClose={onClose} title={REFUND_DIALOG_TITLE} centered size="lg">
      {entry && <RefundBody entry={entry} onClose={onClose} />}
    </Modal>
  );
}

function RefundBody({ entry, onClose }: { entry: JournalEntry; onClose: () => void }) {
  const dispatch = useAppDispatch();
  const [order, setOrder] = useState<OrderRecord | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [chosen, setChosen] = useState<Set<string>>(new Set());
  const [reason, setReason] = useState<RefundReason | null>(null);
  const [other, setOther] = useState('');
  const [step, setStep] = useState<Step>('choose');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [refusal, setRefusal] = useState('');
  const [outcome, setOutcome] = useState<Extract<RefundOutcome, { kind: 'refunded' }> | null>(null);
  // Enter closes the refund's notice (Escape closes the dialog).
  const doneButton = useFirstFocus<HTMLButtonElement>(step === 'done' && outcome !== null);

  // The order as the service has it now: its items and what is left of them.
  useEffect(() => {
    let current = true;
    OrderService.get(entry.id)
      .then((fetched) => {
        if (!current) return;
        setOrder(fetched);
        const refunded = refundedCodesOf(entry.refunds);
        setChosen(
          new Set(
            orderItemsOf(fetched)
              .map((item) => item.code)
              .filter((code) => !refunded.has(code)),
          ),
        );
      })
      .catch((error: unknown) => current && setLoadError(getErrorText(error)));
    return () => {
      current = false;
    };
  }, [entry.id, entry.refunds]);

  const all = useMemo(() => (order ? orderItemsOf(order) : []), [order]);
  const left = useMemo(() => {
    const refunded = refundedCodesOf(entry.refunds);
    return all.filter((item) => !refunded.has(item.code));
  }, [all, entry.refunds]);
  const alreadyRefunded = (entry.refunds ?? []).reduce((sum, refund) => sum + refund.amount, 0);
  const estimate = useMemo(
    () =>
      estimateRefund(order?.valor_total ?? entry.total ?? 0, all, left, chosen, alreadyRefunded),
    [order, entry.total, all, left, chosen, alreadyRefunded],
  );
  const wholeEstimate = useMemo(
    () =>
      estimateRefund(
        order?.valor_total ?? entry.total ?? 0,
        all,
        left,
        new Set(left.map((item) => item.code)),
        alreadyRefunded,
      ),
    [order, entry.total, all, left, alreadyRefunded],
  );
  const whole = left.length > 0 && left.every((item) => chosen.has(item.code));
  const reasonReady = reason !== null && (reason !== OTHER_REASON || other.trim() !== '');

  if (loadError) return <FeedbackBox kind="error" message={loadError} />;
  if (!order) return <LoadingView message="Carregando pedido..." />;
  if (left.length === 0 && step !== 'done')
    return <FeedbackBox kind="info" title={REFUND_DIALOG_TITLE} message={NOTHING_TO_REFUND_TEXT} />;

  const toggle = (code: string) =>
    setChosen((previous) => {
      const next = new Set(previous);
      if (next.has(code)) next.delete(code);
      else next.add(code);
      return next;
    });

  const confirm = async (asWhole: boolean) => {
    if (busy || !reason) return;
    setBusy(true);
    setFailure(null);
    try {
      const request = asWhole ? wholeEstimate : estimate;
      const result = await dispatch(
        refundSale({
          entry,
          order,
          estimate: request,
          whole: asWhole,
          reason: reasonText(reason, other),
        }),
      ).unwrap();
      if (result.kind === 'partRefused') {
        setRefusal(result.text);
        setStep('partRefused');
        return;
      }
      setOutcome(result);
      setStep('done');
      if (result.printFailure)
        showToast({
          kind: 'error',
          message: result.printFailure,
          autoClose: PRINT_FAILURE_TOAST_MS,
        });
    } catch (error) {
      setFailure(typeof error === 'string' ? error : getErrorText(error));
    } finally {
      setBusy(false);
    }
  };

  if (step === 'done' && outcome)
    return (
      <Stack gap="md">
        <FeedbackBox
          kind="success"
          title={REFUND_DONE_TITLE}
          message={moneyBackText(outcome.money, outcome.refund.amount)}
        />
        <Group justify="flex-end">
          <Button ref={doneButton} onClick={onClose}>
            Fechar
          </Button>
        </Group>
      </Stack>
    );

  if (step === 'partRefused')
    return (
      <Stack gap="md">
        <FeedbackBox kind="warning" title={PART_REFUSED_TITLE} message={refusal} />
        {failure && <FeedbackBox kind="error" message={failure} />}
        <Text size="sm">{confirmationText(wholeEstimate.amount, wholeEstimate.items.length)}</Text>
        <Divider />
        <Group justify="space-between">
          <Button variant="default" onClick={onClose} disabled={busy}>
            Cancelar
          </Button>
          <BusyButton busy={busy} color="red" onClick={() => void confirm(true)}>
            {REFUND_WHOLE_TEXT}
          </BusyButton>
        </Group>
      </Stack>
    );

  if (step === 'confirm')
    return (
      <Stack gap="md">
        <Text fw={700}>{confirmationText(estimate.amount, estimate.items.length)}</Text>
        <List size="sm" aria-label="Itens a estornar">
          {estimate.items.map((item) => (
            <List.Item key={item.code}>
              {item.name} ({item.code}): {formatMoney(item.amount)}
            </List.Item>
          ))}
        </List>
        <Text size="sm">Motivo: {reason ? reasonText(reason, other) : ''}</Text>
        {failure && <FeedbackBox kind="error" message={failure} />}
        <Divider />
        <Group justify="space-between">
          <Button variant="default" onClick={() => setStep('choose')} disabled={busy}>
            Voltar
          </Button>
          <BusyButton
            busy={busy}
            color="red"
            leftSection={<IconArrowBackUp size={18} />}
            onClick={() => void confirm(whole)}
          >
            {CONFIRM_REFUND_TEXT}
          </BusyButton>
        </Group>
      </Stack>
    );

  return (
    <Stack gap="md">
      <Checkbox.Group label={CHOOSE_ITEMS_TEXT} value={[...chosen]}>
        <Stack gap={6} mt="xs">
          {left.map((item) => (
            <Checkbox
              key={item.code}
              value={item.code}
              checked={chosen.has(item.code)}
              onChange={() => toggle(item.code)}
              label={`${item.name} (${item.code}): ${formatMoney(item.price)}`}
            />
          ))}
        </Stack>
      </Checkbox.Group>
      <Radio.Group
        label={REASON_LABEL}
        value={reason}
        onChange={(value) => setReason(value as RefundReason)}
      >
        <Stack gap={6} mt="xs">
          {REFUND_REASONS.map((option) => (
            <Radio key={option} value={option} label={option} />
          ))}
        </Stack>
      </Radio.Group>
      {reason === OTHER_REASON && (
        <TextInput
          label={OTHER_REASON_LABEL}
          value={other}
          onChange={(event) => setOther(event.currentTarget.value)}
          maxLength={200}
          data-autofocus
        />
      )}
      <Divider />
      <Group justify="space-between">
        <Button variant="default" onClick={onClose}>
          Cancelar
        </Button>
        <Button
          leftSection={<IconCheck size={18} />}
          disabled={chosen.size === 0 || !reasonReady}
          onClick={() => setStep('confirm')}
        >
          {CONTINUE_TEXT}
        </Button>
      </Group>
    </Stack>
  );
}
