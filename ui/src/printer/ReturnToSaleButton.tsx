import { Button } from '@mantine/core';
import { IconArrowBackUp } from '@tabler/icons-react';
import { useLocation, useNavigate } from 'react-router';
import type { ReturnToSaleState } from '../sales/checkout/usePrinterCheckedPayment';

function returnPathOf(state: unknown): string | null {
  if (typeof state !== 'object' || state === null) return null;
  const { returnTo } = state as Partial<ReturnToSaleState>;
  return typeof returnTo === 'string' && returnTo.startsWith('/sales/') ? returnTo : null;
}

/** When the checkout sent the operator here to fix the printer: the way back to that sale. */
export function ReturnToSaleButton() {
  const { state } = useLocation();
  const navigate = useNavigate();
  const returnTo = returnPathOf(state);
  if (!returnTo) return null;
  return (
    <Button
      variant="filled"
      color="green"
      leftSection={<IconArrowBackUp size={16} />}
      onClick={() => void navigate(returnTo)}
      style={{ alignSelf: 'flex-start' }}
    >
      Voltar à venda
    </Button>
  );
}
