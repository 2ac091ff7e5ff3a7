import { addAmounts, subtractAmounts } from '../../core/format/amounts';
import type { UserRecord } from '../../core/session/sessionTypes';
import type { TicketOrVoucherJob } from '../../printer/PrinterService';
import { pointOfSaleText } from '../../sales/refund/refundReceiptJob';
import { printedAt } from '../balance/statementPrintJob';
import type { CashierRecord, CashierStatementEntry } from '../cashierTypes';

// Statement entry kinds: 1 opening, 3 addition, 4 withdrawal, 5 to 12 sales by payment type
// (5 cash), 13 refunds (with the payment method they went back by).
const OPENING = 1;
const ADDITION = 3;
const WITHDRAWAL = 4;
const CASH_SALES = 5;
const REFUND = 13;
const isSales = (tipo: number) => tipo >= 5 && tipo <= 12;

// A refund's payment type, as the sales rows are kinds: cash 5, credit 6, debit 7, pix 8.
const SALES_KIND_OF_TYPE: Record<string, number> = {
  cash: 5,
  creditcard: 6,
  debitcard: 7,
  pix: 8,
};
const OTHER_SALES = 9;

interface RefundEntry extends CashierStatementEntry {
  formapagamento?: { tipo?: string; nome?: string };
}

export interface ClosingFigures {
  openedAt: string;
  opening: number;
  cashSales: number;
  additions: number;
  withdrawals: number;
  cashRefunds: number;
  /** The register's cash by the service. */
  expected: number;
  methods: { name: string; sales: number; refunds: number }[];
}

const sum = (entries: readonly CashierStatementEntry[]) =>
  addAmounts(...entries.map((entry) => entry.valor));

/** The drawer's figures and each method's sales and refunds, from the register's statement. */
export function closingFiguresOf(statement: CashierRecord): ClosingFigures {
  const entries = statement.lancamentoList ?? [];
  const of = (tipo: number) => entries.filter((entry) => entry.tipo === tipo);
  const refunds = of(REFUND) as RefundEntry[];
  const kindOf = (refund: RefundEntry) =>
    SALES_KIND_OF_TYPE[refund.formapagamento?.tipo ?? ''] ?? OTHER_SALES;
  const methods = new Map<number, { name: string; sales: number; refunds: number }>();
  for (const entry of entries.filter((e) => isSales(e.tipo)))
    methods.set(entry.tipo, { name: entry.descricao, sales: entry.valor, refunds: 0 });
  for (const refund of refunds) {
    const kind = kindOf(refund);
    const method = methods.get(kind) ?? {
      name: refund.formapagamento?.nome ?? refund.descricao,
      sales: 0,
      refunds: 0,
    };
    method.refunds = addAmounts(method.refunds, refund.valor);
    methods.set(kind, method);
  }
  return {
    openedAt: of(OPENING)[0]?.data ?? '',
    opening: sum(of(OPENING)),
    cashSales: sum(of(CASH_SALES)),
    additions: sum(of(ADDITION)),
    withdrawals: sum(of(WITHDRAWAL)),
    cashRefunds: sum(refunds.filter((refund) => kindOf(refund) === CASH_SALES)),
    expected: statement.valor,
    methods: [...methods.entries()].sort(([a], [b]) => a - b).map(([, method]) => method),
  };
}

/** Counted − expected, in exact decimals. */
export const differenceOf = (counted: number, expected: number) =>
  subtractAmounts(counted, expected);

/** The closing report ("printClosing"): the drawer, the count and the methods net of refunds. */
export function makeClosingReportJob(
  figures: ClosingFigures,
  counted: number,
  justification: string | null,
  user: UserRecord | null | undefined,
  closedAt: Date = new Date(),
): TicketOrVoucherJob {
  return {
    action: 'printClosing',
    payload: {
      pontoVenda: pointOfSaleText(user),
      operador: user?.name ?? '',
      abertura: figures.openedAt,
      dataHora: printedAt(closedAt),
      ...(justification ? { justificativa: justification } : {}),
      valores: {
        abertura: figures.opening,
        vendasDinheiro: figures.cashSales,
        reforcos: figures.additions,
        sangrias: figures.withdrawals,
        estornosDinheiro: figures.cashRefunds,
        esperado: figures.expected,
        contado: counted,
      },
      formas: figures.methods.map((method) => ({
        nome: method.name,
        vendas: method.sales,
        estornos: method.refunds,
      })),
    },
  };
}
