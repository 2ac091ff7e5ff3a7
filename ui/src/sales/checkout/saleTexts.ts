import type { CardFee } from '../../catalog/event/eventTypes';
import { addAmounts, percentOf } from '../../core/format/amounts';
import { formatMoney } from '../../core/format/formatMoney';

/** "1 ITEM", "2 ITENS": the item count of the sale summary. */
export function itemCountText(count: number): string {
  return `${count} ${count > 1 ? 'itens' : 'item'}`.toUpperCase();
}

/** "crédito e débito": the card kinds the event's card fee applies to. */
export function cardKindsText(fee: CardFee): string {
  const methods = fee.metodoList ?? [];
  const kinds: string[] = [];
  if (methods.includes('creditcard')) kinds.push('crédito');
  if (methods.includes('debitcard')) kinds.push('débito');
  return kinds.join(' e ');
}

/** The total charged to a card: the sale total plus the fee on the items amount. */
export function totalWithCardFee(fee: CardFee, amountTotal: number, amountItems: number): number {
  return addAmounts(amountTotal, percentOf(amountItems, Number(fee.valor) || 0));
}

const PERCENT = new Intl.NumberFormat('pt-BR', {
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
});

/** "5,00": a percentage as the operator writes it. */
export const percentText = (value: unknown) => PERCENT.format(Number(value) || 0);

/** The notice's text up to the bold amount, which formatMoney(totalWithCardFee(...)) gives. */
export function cardFeeNoticeLead(fee: CardFee): string {
  return `É cobrada uma taxa de ${percentText(fee.valor)}% para pagamento com cartão de ${cardKindsText(fee)}, totalizando `;
}

export function cardFeeTotalText(fee: CardFee, amountTotal: number, amountItems: number): string {
  return formatMoney(totalWithCardFee(fee, amountTotal, amountItems));
}
