import {
  Badge,
  Button,
  Divider,
  Group,
  ScrollArea,
  Select,
  Stack,
  Table,
  Text,
  TextInput,
  Title,
} from '@mantine/core';
import { IconSearch } from '@tabler/icons-react';
import { memo, startTransition, useEffect, useMemo, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { DOUBLE_CHARGE_BADGE, doubleChargedKeys, doubleChargesOf } from '../refund/doubleCharge';
import type { OpenSaleState } from '../scan/CodeScanRouter';
import { useSaleFinder } from '../scan/useSaleFinder';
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
  refundStateOf,
  refundTotal,
  salesToList,
  statusText,
  timeText,
  totalsByMethod,
} from './daySales';
import { dayClosed, loadDay, loadJournal, selectDay, selectJournal } from './journalSlice';
import { isUnprinted, type JournalEntry } from './journalTypes';

export const DAY_SALES_TITLE = 'Vendas do dia';
export const NO_SALES_TEXT = 'Nenhuma venda hoje neste terminal.';
export const NO_SALES_OF_DAY_TEXT = 'Nenhuma venda neste dia neste terminal.';
export const DAY_LABEL = 'Dia';
export const SEARCH_LABEL = 'Buscar venda por código ou número do pedido';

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
  const location = useLocation();
  const navigate = useNavigate();
  const [search, setSearch] = useState('');
  const [searchMiss, setSearchMiss] = useState<string | null>(null);
  const findSale = useSaleFinder();

  // A scanned code opens its sale here, through the route's state; it is taken once.
  const asked = (location.state as Partial<OpenSaleState> | null)?.openSale;
  useEffect(() => {
    if (asked === undefined) return;
    setOpenKey(asked);
    void navigate('.', { replace: true, state: null });
  }, [asked, navigate]);

  const searchSale = async () => {
    const found = await findSale(search);
    setSearchMiss(found.kind === 'found' ? null : found.text);
    if (found.kind === 'found') setOpenKey(found.key);
  };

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

  const doubled = useMemo(() => doubleChargedKeys(doubleChargesOf(listed)), [listed]);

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
                doubled={doubled.has(entry.key)}
                onOpen={setOpenKey}
              />
            ))}
          </Table.Tbody>
        </Table>
      </ScrollArea>
    );

  // Net of refunds, from the day's rows: the ledger's own totals count a paid sale whole.
  const totals = useMemo(() => totalsByMethod(day?.entries ?? []), [day?.entries]);
  const refunds = useMemo(() => refundTotal(day?.entries ?? []), [day?.entries]);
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
      <Group align="flex-start" mb="md" wrap="nowrap">
        <TextInput
          style={{ flex: 1 }}
          label={SEARCH_LABEL}
          placeholder="Leia o QR do ingresso ou digite o código"
          value={search}
          error={searchMiss}
          onChange={(event) => {
            setSearch(event.currentTarget.value);
            setSearchMiss(null);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') void searchSale();
          }}
        />
        <Button
          mt={25}
          variant="light"
          leftSection={<IconSearch size={18} />}
          onClick={() => void searchSale()}
        >
          Buscar
        </Button>
      </Group>
      {content}
      {totals.length > 0 && (
        <Stack gap={6} mt="md" component="section" aria-label="Totais por forma de pagamento">
          <Divider />
          <Title order={5}>Totais por forma de pagamento</Title>
          {totals.map((total) => (
            <Group key={total.method} justify="space-between" wrap="nowrap">
              <Text size="sm">
                {total.method || NO_METHOD_TEXT} ({total.count}{' '}
                {total.count === 1 ? 'venda' : 'vendas'})
              </Text>
              <Text size="sm" fw={700}>
                {formatMoney(total.amount)}
              </Text>
            </Group>
          ))}
          {refunds.count > 0 && (
            <Group justify="space-between" wrap="nowrap">
              <Text size="sm">
                Estornos ({refunds.count} {refunds.count === 1 ? 'estorno' : 'estornos'}, já
                descontados acima)
              </Text>
              <Text size="sm" fw={700}>
                - {formatMoney(refunds.amount)}
              </Text>
            </Group>
          )}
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
  doubled,
  onOpen,
}: {
  entry: JournalEntry;
  printingNow: boolean;
  doubled: boolean;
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
        <Badge
          variant="light"
          color={
            refundStateOf(entry) ? 'grape' : entry.status ? STATUS_COLORS[entry.status] : 'gray'
          }
        >
          {statusText(entry)}
        </Badge>
        {doubled && (
          <Badge variant="filled" color="red.9" ml={6}>
            {DOUBLE_CHARGE_BADGE}
          </Badge>
        )}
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
