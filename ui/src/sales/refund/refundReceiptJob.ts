import { printedAt } from '../../cashier/balance/statementPrintJob';
import type { UserRecord } from '../../core/session/sessionTypes';
import type { TicketOrVoucherJob } from '../../printer/PrinterService';
import type { SaleRefund } from './refundTypes';

/** "Bilheteria 1 (7001)": the point of sale's name and number, as the receipts print it. */
export function pointOfSaleText(user: UserRecord | null | undefined): string {
  const place = user?.pontovenda;
  const name = typeof place?.nome === 'string' ? place.nome : '';
  const id = place?.id === undefined || place.id === null ? '' : String(place.id);
  if (name && id) return `${name} (${id})`;
  return name || id;
}

/** The refund receipt ("COMPROVANTE DE ESTORNO") of one refund of order `numero`. */
export function makeRefundReceiptJob(
  numero: number | string | null | undefined,
  refund: SaleRefund,
  user: UserRecord | null | undefined,
): TicketOrVoucherJob {
  return {
    action: 'printRefund',
    payload: {
      numero: numero ?? '',
      pontoVenda: pointOfSaleText(user),
      operador: refund.operator,
      dataHora: printedAt(new Date(refund.time)),
      formaPagamento: refund.method,
      motivo: refund.reason,
      valor: refund.amount,
      itens: refund.items.map((item) => ({
        nome: item.name,
        codigo: item.code,
        valor: item.amount,
      })),
    },
  };
}
