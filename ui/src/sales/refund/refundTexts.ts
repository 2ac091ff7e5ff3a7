import { formatMoney } from '../../core/format/formatMoney';
import type { RefundMoneyKind } from './refundTypes';

export const REFUND_BUTTON_TEXT = 'Estornar venda';
export const REFUND_PIN_TITLE = 'Autorizar estorno de venda';
export const REFUND_DIALOG_TITLE = 'Estornar venda';
export const CHOOSE_ITEMS_TEXT = 'Escolha o que será estornado';
export const REASON_LABEL = 'Motivo do estorno';
export const OTHER_REASON_LABEL = 'Descreva o motivo';
export const CONTINUE_TEXT = 'Continuar';
export const CONFIRM_REFUND_TEXT = 'Confirmar estorno';
export const REFUND_WHOLE_TEXT = 'Estornar o pedido inteiro';
export const PART_REFUSED_TITLE = 'O servidor não estornou parte do pedido';
export const REFUND_DONE_TITLE = 'Estorno realizado com sucesso!';
export const NOTHING_TO_REFUND_TEXT = 'Nada mais a estornar neste pedido.';
export const REFUNDED_REPRINT_TEXT =
  'Este pedido foi estornado: seus ingressos ou vouchers não valem mais e não podem ser reimpressos.';

/** "Estornar R$ 60,00 de 1 item?" */
export function confirmationText(amount: number, count: number): string {
  return `Estornar ${formatMoney(amount)} de ${count} ${count === 1 ? 'item' : 'itens'}?`;
}

/** What the operator does with the money once the service confirmed the refund. */
export function moneyBackText(kind: RefundMoneyKind, amount: number): string {
  const money = formatMoney(amount);
  if (kind === 'cash') return `Devolva ${money} ao cliente.`;
  if (kind === 'card') return `Estorne ${money} na maquininha de cartão.`;
  if (kind === 'pix') return `Envie ${money} de volta ao cliente por PIX.`;
  return `Devolva ${money} ao cliente pela forma de pagamento da venda.`;
}
