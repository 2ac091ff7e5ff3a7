import {
  Badge,
  Divider,
  Group,
  ScrollArea,
  Select,
  Stack,
  Table,
  Text,
  Title,
} from '@mantine/core';
import { memo, startTransition, useEffect, useMemo, useState } from 'react';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackBox, LoadingView } from '../../widgets';
import { DaySaleDetail } from './DaySaleDetail';
import {
  LEDGER_DAYS,
  NO_METHOD_TEXT,
  dayBounds,
  dayText,
  moduleText,
  printStateText,
  salesToList,
  statusText,
  timeText,
} from './daySales';
import { dayClosed, loadDay, loadJournal, selectDay, selectJournal } from './journalSlice';
import { isUnprinted, type JournalEntry } from './journalTypes';

export const DAY_SALES_TITLE = 'Vendas do dia';
export const NO_SALES_TEXT = 'Nenhuma venda hoje neste terminal.';
export const NO_SALES_OF_DAY_TEXT = 'Nenhuma venda neste dia neste terminal.';
export const DAY_LABEL = 'Dia';

/** Rows drawn at once (more than a screen holds); a long day's rest follows without holding them. */
const FIRST_ROWS = 40;

const STATUS_COLORS = {
  registering: 'orange',
  pending: 'yellow',
  paid: 'green',
  cancelled: 'gray',
  refused: 'red',
} as const;

/**
 * Route "/sales/day": one day of this login's sales on this terminal, read from the ledger
 * (today unless another of the last 30 days is chosen), with that day's totals; today's also
 * lists older sales still awaiting a print or a payment.
 */
export function DaySalesScreen() {
  const dispatch = useAppDispatch();
  const { account, entries: open, printing } = useAppSelector(selectJournal);
  const day = useAppSelector(selectDay);
  const [daysBack, setDaysBack] = useState(0);
  const [openKey, setOpenKey] = useState<string | null>(null);
  const [rowLimit, setRowLimit] = useState(FIRST_ROWS);

  // Read each time the page opens or the day changes: the ledger may have changed on disk since
  // (another window, `pdv invoke`); the day leaves the store with the page.
  useEffect(() => {
    if (account) void dispatch(loadJournal(account));
  }, [account, dispatch]);
  useEffect(() => {
    if (!account) return;
    const [from, to] = dayBounds(new Date(), daysBack);
    void dispatch(loadDay({ from, to }));
  }, [account, daysBack, dispatch]);
  useEffect(
    () => () => {
      dispatch(dayClosed());
    },
    [dispatch],
  );

  const today = daysBack === 0;
  const listed = useMemo(
    () => salesToList(day?.entries ?? [], open, today),
    [day?.entries, open, today],
  );
  useEffect(() => {
    if (listed.length > rowLimit) startTransition(() => setRowLimit(listed.length));
  }, [listed.length, rowLimit]);
  const dayChoices = useMemo(
    () =>
      Array.from({ length: LEDGER_DAYS }, (_, back) => ({
        value: String(back),
        label: dayText(back),
      })),
    [],
  );

  let content;
  if ((!day || day.status === 'loading') && listed.length === 0) content = <LoadingView />;
  else if (day?.status === 'error' && listed.length === 0)
    content = <FeedbackBox kind="error" message="Não foi possível ler as vendas deste dia!" />;
  else if (listed.length === 0)
    content = (
      <FeedbackBox
        kind="info"
        title={DAY_SALES_TITLE}
        message={today ? NO_SALES_TEXT : NO_SALES_OF_DAY_TEXT}
      />
    );
  else
    content = (
      <ScrollArea style={{ flex: 1 }}>
        <Table highlightOnHover verticalSpacing="sm" aria-label={DAY_SALES_TITLE}>
          <Table.Thead>
            <Table.Tr>
              <Table.Th>Hora</Table.Th>
              <Table.Th>Pedido</Table.Th>
              <Table.Th>Tipo</Table.Th>
              <Table.Th ta="right">Total</Table.Th>
              <Table.Th>Pagamento</Table.Th>
              <Table.Th>Situação</Table.Th>
              <Table.Th>Impressão</Table.Th>
            </Table.Tr>
          </Table.Thead>
          <Table.Tbody>
            {listed.slice(0, rowLimit).map((entry) => (
              <SaleRow
                key={entry.key}
                entry={entry}
                printingNow={printing.includes(entry.key)}
                onOpen={setOpenKey}
              />
            ))}
          </Table.Tbody>
        </Table>
      </ScrollArea>
    );

  const totals = day?.totals ?? [];
  return (
    <ScreenFrame
      title={DAY_SALES_TITLE}
      description="Vendas deste operador neste terminal."
      action={
        <Select
          label={DAY_LABEL}
          data={dayChoices}
          value={String(daysBack)}
          onChange={(value) => {
            setRowLimit(FIRST_ROWS);
            setDaysBack(Number(value ?? 0));
          }}
          allowDeselect={false}
          w={180}
        />
      }
    >
      {content}
      {totals.length > 0 && (
        <Stack gap={6} mt="md" component="section" aria-label="Totais por forma de pagamento">
          <Divider />
          <Title order={5}>Totais por forma de pagamento</Title>
          {totals.map((total) => (
            <Group key={total.paymentMethod ?? ''} justify="space-between" wrap="nowrap">
              <Text size="sm">
                {total.paymentMethod || NO_METHOD_TEXT} ({total.sales}{' '}
                {total.sales === 1 ? 'venda' : 'vendas'})
              </Text>
              <Text size="sm" fw={700}>
                {formatMoney(total.total)}
              </Text>
            </Group>
          ))}
        </Stack>
      )}
      <DaySaleDetail saleKey={openKey} onClose={() => setOpenKey(null)} />
    </ScreenFrame>
  );
}

// Drawn again only when its own sale or print changes: a day holds a thousand of them.
const SaleRow = memo(function SaleRow({
  entry,
  printingNow,
  onOpen,
}: {
  entry: JournalEntry;
  printingNow: boolean;
  onOpen: (key: string) => void;
}) {
  return (
    <Table.Tr
      onClick={() => onOpen(entry.key)}
      style={{ cursor: 'pointer' }}
      tabIndex={0}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') onOpen(entry.key);
      }}
      aria-label={`Pedido ${String(entry.numero ?? entry.id)}`}
    >
      <Table.Td>{timeText(entry)}</Table.Td>
      <Table.Td>{String(entry.numero ?? '')}</Table.Td>
      <Table.Td>{moduleText(entry)}</Table.Td>
      <Table.Td ta="right">{formatMoney(entry.total)}</Table.Td>
      <Table.Td>{entry.paymentMethod ?? ''}</Table.Td>
      <Table.Td>
        <Badge variant="light" color={entry.status ? STATUS_COLORS[entry.status] : 'gray'}>
          {statusText(entry)}
        </Badge>
      </Table.Td>
      <Table.Td>
        {entry.status === 'paid' && (
          <Text
            size="sm"
            c={isUnprinted(entry) ? 'red' : undefined}
            fw={isUnprinted(entry) ? 700 : undefined}
          >
            {printStateText(entry, printingNow)}
          </Text>
        )}
      </Table.Td>
    </Table.Tr>
  );
});
