import { Button, SimpleGrid } from '@mantine/core';
import { IconDiscount, IconGift, IconTrash } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { selectCanOrderDiscount, selectCanOrderGiftCard } from '../../core/auth/authSlice';
import { removeItemsCart, selectCartIsEmpty } from '../cart/cartSlice';
import { useDiscountDialog } from '../cart/DiscountDialog';
import { useCouponDialog } from '../coupon/CouponDialog';
import { openConfirmation } from './confirmationDialog';

/** "Limpar", "Desconto" and "Cupom" above the order panel; all wait for a first item. */
export function SaleActionBar() {
  const dispatch = useAppDispatch();
  const empty = useAppSelector(selectCartIsEmpty);
  const mayDiscount = useAppSelector(selectCanOrderDiscount);
  const mayCoupon = useAppSelector(selectCanOrderGiftCard);
  const { openDiscountDialog, discountDialog } = useDiscountDialog();
  const { openCouponDialog, couponDialog } = useCouponDialog();

  const confirmClear = () =>
    openConfirmation({
      title: 'Remoção de item',
      colorScheme: 'destructive',
      message: 'Tem certeza que deseja remover TODOS os itens do carrinho?',
      buttonConfirm: { text: 'Remover', colorScheme: 'destructive' },
      buttonCancel: { text: 'Cancelar', colorScheme: 'default' },
      // The lines go; a discount or coupon stays for the next items.
      onConfirm: () => dispatch(removeItemsCart()),
    });

  return (
    <SimpleGrid cols={3} spacing="xs" h="100%">
      <Button
        size="lg"
        h="100%"
        mih={56}
        variant="light"
        color="red"
        leftSection={<IconTrash />}
        disabled={empty}
        onClick={confirmClear}
      >
        Limpar
      </Button>
      {mayDiscount && (
        <Button
          size="lg"
          h="100%"
          mih={56}
          variant="light"
          leftSection={<IconDiscount />}
          disabled={empty}
          onClick={() => openDiscountDialog({ title: 'Aplicar desconto na venda' })}
        >
          Desconto
        </Button>
      )}
      {mayCoupon && (
        <Button
          size="lg"
          h="100%"
          mih={56}
          variant="light"
          leftSection={<IconGift />}
          disabled={empty}
          onClick={() => openCouponDialog({ title: 'Aplicar cupom de desconto na venda' })}
        >
          Cupom
        </Button>
      )}
      {discountDialog}
      {couponDialog}
    </SimpleGrid>
  );
}
