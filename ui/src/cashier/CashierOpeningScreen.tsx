import { Center, Stack, ThemeIcon } from '@mantine/core';
import { IconCoin } from '@tabler/icons-react';
import { useAppSelector } from '../app/hooks';
import { ScreenFrame } from '../app/frame/ScreenFrame';
import { FeedbackBox } from '../widgets';
import { selectCashierError } from './cashierSlice';

/** Shown by the home screen until the register is open; opening it arrives with the cashier screens. */
export function CashierOpeningScreen() {
  const error = useAppSelector(selectCashierError);
  return (
    <ScreenFrame
      title="Abertura de caixa"
      description="Realize a abertura de caixa para começar a vender."
    >
      <Center h="100%">
        <Stack align="center" maw={420}>
          <ThemeIcon size={72} radius="xl" variant="light">
            <IconCoin size={40} />
          </ThemeIcon>
          {error ? (
            <FeedbackBox kind="error" message={error} />
          ) : (
            <FeedbackBox kind="info" title="Informe o valor para abertura do Caixa." />
          )}
        </Stack>
      </Center>
    </ScreenFrame>
  );
}
