import { ScreenFrame } from '../../app/frame/ScreenFrame';

/** Route "/cashier": Caixa. */
export function CashierControlScreen() {
  return <ScreenFrame title="Caixa" />;
}
