import type { JsonValue } from '../../native';
import type { UserRecord } from '../../core/session/sessionTypes';
import type { TicketOrVoucherJob } from '../../printer/PrinterService';
import type { CashierRecord } from '../cashierTypes';
import { statementSections } from './statementSections';

const twoDigits = (value: number) => String(value).padStart(2, '0');

/** "dd/mm/aaaa hh:mm" of `when`, in the terminal's time zone. */
export function printedAt(when: Date): string {
  const date = `${twoDigits(when.getDate())}/${twoDigits(when.getMonth() + 1)}/${when.getFullYear()}`;
  return `${date} ${twoDigits(when.getHours())}:${twoDigits(when.getMinutes())}`;
}

/** The point of sale as the user record names it: its name, else its number. */
function pointOfSaleOf(user: UserRecord | null | undefined): string {
  const place = user?.pontovenda as { id?: unknown; nome?: unknown } | undefined;
  if (typeof place?.nome === 'string' && place.nome) return place.nome;
  return place?.id === undefined || place.id === null ? '' : String(place.id);
}

/** The statement screen's sections as one print job ("printStatement"). */
export function makeStatementPrintJob(
  record: CashierRecord,
  user: UserRecord | null | undefined,
  when: Date = new Date(),
): TicketOrVoucherJob {
  const secoes: JsonValue[] = statementSections(record, user?.name).map((section) => ({
    titulo: section.title,
    linhas: section.rows.map((row) => ({
      titulo: row.title,
      valor: row.value,
      destaque: row.emphasis === true,
    })),
  }));
  return {
    action: 'printStatement',
    payload: {
      pontoVenda: pointOfSaleOf(user),
      operador: user?.name ?? '',
      dataHora: printedAt(when),
      secoes,
    },
  };
}
