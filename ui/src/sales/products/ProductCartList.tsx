import { Grid, Image, Paper, Stack, Text } from '@mantine/core';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { QuantityStepper } from '../../widgets';
import { selectCartItems, updateProductCart } from '../cart/cartSlice';
import { isProductLine } from '../cart/cartTypes';
import { EmptyCart } from '../checkout/EmptyCart';

/** Product lines with a stepper bounded by the stock; 0 removes the line. */
export function ProductCartList() {
  const dispatch = useAppDispatch();
  const lines = useAppSelector(selectCartItems).filter(isProductLine);
  if (lines.length === 0) return <EmptyCart />;

  return lines.map(({ product, quantity }) => (
    <Paper key={product.id} withBorder radius="md" p="xs" aria-label={product.nome}>
      <Grid columns={6} align="center" gutter="xs">
        <Grid.Col span={1}>
          <Image
            src={product.imagem?.url ?? null}
            alt=""
            radius="sm"
            fit="contain"
            h={44}
            w="100%"
            fallbackSrc="data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E"
          />
        </Grid.Col>
        <Grid.Col span={3}>
          <Stack gap={0}>
            <Text truncate>{product.nome}</Text>
            <Text fw={700}>{formatMoney(product.valor)}</Text>
          </Stack>
        </Grid.Col>
        <Grid.Col span={2}>
          <QuantityStepper
            value={quantity}
            min={0}
            max={Number(product.estoque) || 0}
            onChange={(next) => void dispatch(updateProductCart({ product, quantity: next }))}
          />
        </Grid.Col>
      </Grid>
    </Paper>
  ));
}
