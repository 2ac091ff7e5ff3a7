import { ScreenFrame } from '../../app/frame/ScreenFrame';

/** Route "/sales/products": Venda de produtos. */
export function ProductSalesScreen() {
  return <ScreenFrame title="Venda de produtos" />;
}
