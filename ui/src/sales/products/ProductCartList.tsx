import { Group, Image, Paper, Stack, Text } from '@mantine/core';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { QuantityStepper } from '../../widgets';
import { selectCartItems, updateProductCart } from '../cart/cartSlice';
import { isProductLine } from '../cart/cartTypes';
import { EmptyCart } from '../checkout/EmptyCart';

/**
 * Product lines with a stepper bounded by the stock; 0 removes the line. The stepper keeps its
 * width and the name takes what is left, on up to two lines, so four lines show whole at
 * 1024 x 768 without a sideways scroll.
 */
export function ProductCartList() {
  const dispatch = useAppDispatch();
  const lines = useAppSelector(selectCartItems).filter(isProductLine);
  if (lines.length === 0) return <EmptyCart />;

  return lines.map(({ product, quantity }) => (
    <Paper key={product.id} withBorder radius="md" px="xs" py={4} aria-label={product.nome}>
      <Group gap="xs" wrap="nowrap">
        <Image
          src={product.imagem?.url ?? null}
          alt=""
          radius="sm"
          fit="contain"
          h={36}
          w={36}
          style={{ flex: 'none' }}
          fallbackSrc="data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E"
        />
        <Stack gap={0} style={{ flex: 1, minWidth: 0 }}>
          <Text size="sm" lh={1.2} lineClamp={2}>
            {product.nome}
          </Text>
          <Text size="sm" fw={700}>
            {formatMoney(product.valor)}
          </Text>
        </Stack>
        <QuantityStepper
          value={quantity}
          min={0}
          max={Number(product.estoque) || 0}
          onChange={(next) => void dispatch(updateProductCart({ product, quantity: next }))}
        />
      </Group>
    </Paper>
  ));
}
