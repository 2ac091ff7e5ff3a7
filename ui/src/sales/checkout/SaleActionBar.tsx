import { Button, SimpleGrid, Stack, Text } from '@mantine/core';
import type { ReactNode } from 'react';
import { IconDiscount, IconGift, IconTrash } from '@tabler/icons-react';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { selectCanOrderDiscount, selectCanOrderGiftCard } from '../../core/auth/authSlice';
import { removeItemsCart, selectCartIsEmpty } from '../cart/cartSlice';
import { useDiscountDialog } from '../cart/DiscountDialog';
import { useCouponDialog } from '../coupon/CouponDialog';
import { KeyHint, useFunctionKey, type FunctionKey } from '../../widgets/functionKeys';
import { openConfirmation } from './confirmationDialog';
import { useOfflineReserveInUse } from '../offline/useOfflineReserveInUse';

/**
 * "Limpar" (F6), "Desconto" (F3) and "Cupom" (F4) above the order panel; all wait for a first
 * item, and their keys act only while no dialog is open.
 */
export function SaleActionBar() {
  const dispatch = useAppDispatch();
  const empty = useAppSelector(selectCartIsEmpty);
  const mayDiscount = useAppSelector(selectCanOrderDiscount);
  const mayCoupon = useAppSelector(selectCanOrderGiftCard);
  // A coupon is checked by the service: offline it waits (the banner says so).
  const offline = useOfflineReserveInUse() !== null;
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
  const discount = () => openDiscountDialog({ title: 'Aplicar desconto na venda' });
  const coupon = () => openCouponDialog({ title: 'Aplicar cupom de desconto na venda' });
  useFunctionKey('F6', confirmClear, !empty);
  useFunctionKey('F3', discount, !empty && mayDiscount);
  useFunctionKey('F4', coupon, !empty && mayCoupon && !offline);

  return (
    <SimpleGrid cols={3} spacing="xs" h="100%">
      <ActionButton
        icon={<IconTrash />}
        label="Limpar"
        hotkey="F6"
        color="red"
        disabled={empty}
        onClick={confirmClear}
      />
      {mayDiscount && (
        <ActionButton
          icon={<IconDiscount />}
          label="Desconto"
          hotkey="F3"
          disabled={empty}
          onClick={discount}
        />
      )}
      {mayCoupon && (
        <ActionButton
          icon={<IconGift />}
          label="Cupom"
          hotkey="F4"
          disabled={empty || offline}
          onClick={coupon}
        />
      )}
      {discountDialog}
      {couponDialog}
    </SimpleGrid>
  );
}

/**
 * A large tile-like button: the icon above its word and its key, so narrow columns keep the
 * whole word.
 */
function ActionButton({
  icon,
  label,
  hotkey,
  color,
  disabled,
  onClick,
}: {
  icon: ReactNode;
  label: string;
  hotkey: FunctionKey;
  color?: string;
  disabled: boolean;
  onClick: () => void;
}) {
  return (
    <Button
      variant="light"
      color={color}
      h="100%"
      mih={64}
      px={4}
      disabled={disabled}
      onClick={onClick}
      aria-label={label}
      aria-keyshortcuts={hotkey}
    >
      <Stack gap={2} align="center">
        {icon}
        <Text fw={600} size="md" inherit>
          {label}
        </Text>
        <KeyHint keyName={hotkey} />
      </Stack>
    </Button>
  );
}
