import { Alert, Button, Stack, Text } from '@mantine/core';
import { IconArrowBackUp, IconCopy } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAppSelector } from '../../app/hooks';
import { logError } from '../../core/log';
import { LedgerService } from '../journal/LedgerService';
import { DAY_SALES_ROUTE } from '../journal/UnprintedSalesNotice';
import type { OpenSaleState } from '../scan/CodeScanRouter';
import {
  DOUBLE_CHARGE_WINDOW_MS,
  doubleChargesOf,
  doubleChargeText,
  type DoubleCharge,
} from './doubleCharge';

/** How far back the home looks for a payment charged twice: the window, and some to spare. */
const LOOK_BACK_MS = 6 * DOUBLE_CHARGE_WINDOW_MS;

/**
 * On the sale home: the latest sales of the same cart paid twice within ten minutes, with the
 * way to the later one's refund.
 */
export function DoubleChargeNotice() {
  const navigate = useNavigate();
  const account = useAppSelector((state) => state.journal.account);
  const [pairs, setPairs] = useState<DoubleCharge[]>([]);

  useEffect(() => {
    if (!account) return;
    let current = true;
    const now = Date.now();
    LedgerService.day(account, now - LOOK_BACK_MS, now + 1)
      .then((day) => current && setPairs(doubleChargesOf(day.entries)))
      .catch((failure: unknown) => logError('doubleCharges.error: ', failure));
    return () => {
      current = false;
    };
  }, [account]);

  if (pairs.length === 0) return null;
  return (
    <Alert variant="light" color="red" icon={<IconCopy />} role="alert" mb="md">
      <Stack gap="xs">
        {pairs.map((pair) => (
          <Stack key={pair.second.key} gap={4}>
            <Text size="sm" fw={700}>
              {doubleChargeText(pair)}
            </Text>
            <Button
              size="xs"
              color="red.9"
              w="fit-content"
              leftSection={<IconArrowBackUp size={16} />}
              onClick={() => {
                const state: OpenSaleState = { openSale: pair.second.key };
                void navigate(DAY_SALES_ROUTE, { state });
              }}
            >
              Ver o pedido {String(pair.second.numero ?? pair.second.id)} para estornar
            </Button>
          </Stack>
        ))}
      </Stack>
    </Alert>
  );
}
