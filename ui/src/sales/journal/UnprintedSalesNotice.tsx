import { Affix, Alert, Button } from '@mantine/core';
import { IconAlertTriangle, IconReceipt } from '@tabler/icons-react';
import { useNavigate } from 'react-router';
import { useAppSelector } from '../../app/hooks';
import { selectUnprintedSales } from './journalSlice';

export const UNPRINTED_SALES_TEXT = 'Há vendas pagas que não foram impressas.';
export const DAY_SALES_ROUTE = '/sales/day';

/** Shown over the home screens while a paid sale of this login never printed. */
export function UnprintedSalesNotice() {
  const navigate = useNavigate();
  const unprinted = useAppSelector(selectUnprintedSales);
  if (unprinted.length === 0) return null;
  return (
    <Affix position={{ bottom: 24, right: 24 }} zIndex={150}>
      <Alert
        variant="filled"
        color="orange"
        icon={<IconAlertTriangle />}
        title={UNPRINTED_SALES_TEXT}
        role="alert"
        maw={420}
        styles={{ title: { fontSize: 'var(--mantine-font-size-md)' } }}
      >
        <Button
          mt="xs"
          color="dark"
          leftSection={<IconReceipt size={18} />}
          onClick={() => navigate(DAY_SALES_ROUTE)}
        >
          Ver vendas
        </Button>
      </Alert>
    </Affix>
  );
}
