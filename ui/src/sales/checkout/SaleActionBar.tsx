import { Button, SimpleGrid } from '@mantine/core';
import { IconDiscount, IconGift, IconTrash } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { selectCanOrderDiscount, selectCanOrderGiftCard } from '../../core/auth/authSlice';
import { removeItemsCart, selectCartIsEmpty } from '../cart/cartSlice';
import { openConfirmation } from './confirmationDialog';

export interface SaleActionBarProps {
  onDiscount?: () => void;
  onCoupon?: () => void;
}

/** "Limpar", "Desconto" and "Cupom" above the order panel; all wait for a first item. */
export function SaleActionBar({ onDiscount, onCoupon }: SaleActionBarProps) {
  const dispatch = useAppDispatch();
  const empty = useAppSelector(selectCartIsEmpty);
  const mayDiscount = useAppSelector(selectCanOrderDiscount);
  const mayCoupon = useAppSelector(selectCanOrderGiftCard);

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
          onClick={onDiscount}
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
          onClick={onCoupon}
        >
          Cupom
        </Button>
      )}
    </SimpleGrid>
  );
}
