import { Box, Center, Stack, ThemeIcon } from '@mantine/core';
import { IconCheck, IconCoins } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';
import { useAppDispatch, useAppSelector } from '../app/hooks';
import { ScreenFrame } from '../app/frame/ScreenFrame';
import { BusyButton, confirmLargeAmount, FeedbackBox, MoneyInput } from '../widgets';
import {
  commitTransactionCashier,
  openCashier,
  selectCashierError,
  selectCashierStatus,
} from './cashierSlice';
import { OPENING_REASON, useCashDrawer } from './drawer/useCashDrawer';

const FOCUS_DELAY_MS = 500;

/** Shown by the home screen while cashier control is on and the register is not open. */
export function CashierOpeningScreen() {
  const dispatch = useAppDispatch();
  const error = useAppSelector(selectCashierError);
  const status = useAppSelector(selectCashierStatus);
  const busy = status === 'loading' || status === 'processing';
  const [amount, setAmount] = useState<number | null>(null);
  const [opened, setOpened] = useState(false);
  const amountBox = useRef<HTMLDivElement>(null);
  const closeBox = useRef<HTMLDivElement>(null);
  const { openDrawer } = useCashDrawer();

  useEffect(() => {
    const timer = setTimeout(
      () => amountBox.current?.querySelector('input')?.focus(),
      FOCUS_DELAY_MS,
    );
    return () => clearTimeout(timer);
  }, []);

  // The notice's button takes the focus, so Enter goes on to the sale as it opened the register.
  useEffect(() => {
    if (opened) closeBox.current?.querySelector('button')?.focus();
  }, [opened]);

  const open = async () => {
    if (busy) return;
    if (!(await confirmLargeAmount(amount))) return;
    try {
      await dispatch(openCashier(amount)).unwrap();
      setOpened(true);
      // The opening amount goes into the drawer.
      void openDrawer(OPENING_REASON);
    } catch {
      // The store keeps the refusal text; the feedback box shows it.
    }
  };

  // The register counts as open only now; the home screen then goes on to the event list.
  const finish = () => void dispatch(commitTransactionCashier());

  return (
    <ScreenFrame
      title="Abertura de caixa"
      description="Realize a abertura de caixa para começar a vender."
    >
      <Center h="100%">
        <Stack align="stretch" w="100%" maw={420}>
          <Center>
            <ThemeIcon size={72} radius="xl" variant="light">
              <IconCoins size={40} />
            </ThemeIcon>
          </Center>
          {error ? (
            <FeedbackBox kind="error" message={error} />
          ) : opened ? (
            <FeedbackBox kind="success" title="Caixa aberto com sucesso! :)" />
          ) : (
            <FeedbackBox kind="info" title="Informe o valor para abertura do Caixa." />
          )}
          {opened ? (
            <Box ref={closeBox}>
              <BusyButton busy={busy} fullWidth onClick={finish}>
                Fechar
              </BusyButton>
            </Box>
          ) : (
            <>
              <Box ref={amountBox}>
                <MoneyInput
                  aria-label="Valor de abertura"
                  placeholder="R$ 0,00"
                  value={amount}
                  onChange={setAmount}
                  onSubmit={() => void open()}
                />
              </Box>
              <BusyButton busy={busy} leftSection={<IconCheck size={18} />} onClick={open}>
                Abrir caixa
              </BusyButton>
            </>
          )}
        </Stack>
      </Center>
    </ScreenFrame>
  );
}
