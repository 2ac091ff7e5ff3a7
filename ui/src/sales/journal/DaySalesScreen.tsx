import {
  Badge,
  Button,
  Divider,
  Group,
  ScrollArea,
  Stack,
  Table,
  Text,
  TextInput,
  Title,
} from '@mantine/core';
import { IconSearch } from '@tabler/icons-react';
import { useEffect, useMemo, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import type { OpenSaleState } from '../scan/CodeScanRouter';
import { CODE_NOT_FOUND_TEXT, findSale } from '../scan/findSale';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackBox, LoadingView } from '../../widgets';
import { DaySaleDetail } from './DaySaleDetail';
import {
  moduleText,
  printStateText,
  refundStateOf,
  refundTotal,
  salesOfDay,
  salesToList,
  statusText,
  timeText,
  totalsByMethod,
} from './daySales';
import { loadJournal, selectJournal, selectPrintingNow } from './journalSlice';
import { isUnprinted, type JournalEntry } from './journalTypes';

export const DAY_SALES_TITLE = 'Vendas do dia';
export const NO_SALES_TEXT = 'Nenhuma venda hoje neste terminal.';
export const SEARCH_LABEL = 'Buscar venda por código ou número do pedido';

const STATUS_COLORS = {
  registering: 'orange',
  pending: 'yellow',
  paid: 'green',
  cancelled: 'gray',
  refused: 'red',
} as const;

/**
 * Route "/sales/day": the day's sales of this login on this terminal, and older ones still
 * awaiting a print or a payment.
 */
export function DaySalesScreen() {
  const dispatch = useAppDispatch();
  const { account, entries, status } = useAppSelector(selectJournal);
  const location = useLocation();
  const navigate = useNavigate();
  const [openId, setOpenId] = useState<number | string | null>(null);
  const [search, setSearch] = useState('');
  const [searchMiss, setSearchMiss] = useState<string | null>(null);

  // A scanned code opens its sale here, through the route's state; it is taken once.
  const asked = (location.state as Partial<OpenSaleState> | null)?.openSale;
  useEffect(() => {
    if (asked === undefined) return;
    setOpenId(asked);
    void navigate('.', { replace: true, state: null });
  }, [asked, navigate]);

  const searchSale = () => {
    const sale = findSale(entries, search);
    setSearchMiss(sale ? null : CODE_NOT_FOUND_TEXT);
    if (sale) setOpenId(sale.id);
  };

  // The journal may have changed on disk since the login (another window, a restart).
  useEffect(() => {
    if (account) void dispatch(loadJournal(account));
  }, [account, dispatch]);

  const listed = useMemo(() => salesToList(entries, new Date()), [entries]);
  // The totals are the day's own, for the operator's check at the end of it.
  const totals = useMemo(() => totalsByMethod(salesOfDay(entries, new Date())), [entries]);
  const refunds = useMemo(() => refundTotal(salesOfDay(entries, new Date())), [entries]);

  let content;
  if (status === 'loading' && entries.length === 0) content = <LoadingView />;
  else if (listed.length === 0)
    content = <FeedbackBox kind="info" title={DAY_SALES_TITLE} message={NO_SALES_TEXT} />;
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
            {listed.map((entry) => (
              <SaleRow key={entry.id} entry={entry} onOpen={() => setOpenId(entry.id)} />
            ))}
          </Table.Tbody>
        </Table>
      </ScrollArea>
    );

  return (
    <ScreenFrame title={DAY_SALES_TITLE} description="Vendas deste operador neste terminal hoje.">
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
            if (event.key === 'Enter') searchSale();
          }}
        />
        <Button mt={25} variant="light" leftSection={<IconSearch size={18} />} onClick={searchSale}>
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
                {total.method} ({total.count} {total.count === 1 ? 'venda' : 'vendas'})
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
      <DaySaleDetail id={openId} onClose={() => setOpenId(null)} />
    </ScreenFrame>
  );
}

function SaleRow({ entry, onOpen }: { entry: JournalEntry; onOpen: () => void }) {
  const printingNow = useAppSelector(selectPrintingNow(entry.id));
  return (
    <Table.Tr
      onClick={onOpen}
      style={{ cursor: 'pointer' }}
      tabIndex={0}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') onOpen();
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
}
