import { addAmounts } from '../../core/format/amounts';
import { formatMoney } from '../../core/format/formatMoney';
import type { CashierRecord } from '../cashierTypes';

export interface StatementRow {
  title: string;
  value: string;
  /** The last total, shown in larger type. */
  emphasis?: boolean;
}

export interface StatementSection {
  title: string;
  rows: StatementRow[];
}

// Entry kinds: 1 opening, 2 closing (not listed), 3 addition, 4 withdrawal, 5 to 12 sales
// summed by payment type, 13 a refund (whatever way the money went back, as sales count all).
const OPENING = 1;
const ADDITION = 3;
const WITHDRAWAL = 4;
const FIRST_SALES = 5;
const LAST_SALES = 12;
const REFUND = 13;

/** "dd/mm" of the entry's date, a blank, then its time part as the service wrote it. */
export function shortDate(data: string): string {
  return `${data.slice(0, 5)} ${data.slice(10)}`;
}

/** The four sections of the statement screen, in their order, from the statement record. */
export function statementSections(
  record: CashierRecord,
  operatorName: string | undefined,
): StatementSection[] {
  const opening: StatementRow[] = [];
  const incomings: StatementRow[] = [];
  const outgoings: StatementRow[] = [];
  let openingAmount = 0;
  const incoming: number[] = [];
  const outgoing: number[] = [];

  for (const entry of record.lancamentoList ?? []) {
    const { tipo, data, valor, descricao } = entry;
    if (tipo === OPENING) {
      opening.push(
        { title: 'Data', value: data },
        { title: 'Operador', value: operatorName ?? '' },
        { title: 'Valor inicial', value: formatMoney(valor) },
      );
      openingAmount = valor;
    } else if (tipo === ADDITION) {
      incomings.push({
        title: `${shortDate(data)} - ${descricao}`,
        value: `+ ${formatMoney(valor)}`,
      });
      incoming.push(valor);
    } else if (tipo >= FIRST_SALES && tipo <= LAST_SALES) {
      incomings.push({ title: descricao, value: `+ ${formatMoney(valor)}` });
      incoming.push(valor);
    } else if (tipo === WITHDRAWAL) {
      outgoings.push({ title: `${shortDate(data)} - Sangria de Caixa`, value: formatMoney(valor) });
      outgoing.push(valor);
    } else if (tipo === REFUND) {
      const method = (entry as { formapagamento?: { nome?: unknown } }).formapagamento?.nome;
      const how = typeof method === 'string' && method ? ` (${method})` : '';
      outgoings.push({
        title: `${shortDate(data)} - ${descricao}${how}`,
        value: formatMoney(valor),
      });
      outgoing.push(valor);
    }
  }

  const serviceCharge = Number(record.valor_taxa_servico ?? 0);
  const totals: StatementRow[] = [
    { title: 'Abertura de Caixa', value: `+ ${formatMoney(openingAmount)}` },
    { title: 'Total de entradas', value: `+ ${formatMoney(addAmounts(0, ...incoming))}` },
    { title: 'Total de saídas', value: formatMoney(addAmounts(0, ...outgoing)) },
    ...(serviceCharge > 0 ? [{ title: 'Taxa de serviço', value: formatMoney(serviceCharge) }] : []),
    { title: 'Dinheiro em caixa', value: formatMoney(record.valor), emphasis: true },
  ];

  return [
    { title: 'Abertura de Caixa', rows: opening },
    { title: 'Entradas', rows: incomings },
    { title: 'Saídas', rows: outgoings },
    { title: 'Totais', rows: totals },
  ];
}
