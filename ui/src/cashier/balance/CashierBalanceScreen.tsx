import { ScreenFrame } from '../../app/frame/ScreenFrame';

/** Route "/cashier/balance": Extrato do caixa. */
export function CashierBalanceScreen() {
  return <ScreenFrame title="Extrato do caixa" />;
}
