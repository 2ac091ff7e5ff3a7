import { ScreenFrame } from '../../app/frame/ScreenFrame';

/** Route "/sales/tickets": Venda de ingressos. */
export function TicketSalesScreen() {
  return <ScreenFrame title="Venda de ingressos" />;
}
