import { Center, Image, Loader, Stack, Text } from '@mantine/core';
import { useEffect } from 'react';
import { connectionRetryText, useConnectionRetry } from '../../core/api/connectionRetries';
import { ConnectionRetryNotice } from '../../widgets/ConnectionRetryNotice';
import { useAppSelector } from '../hooks';
import { reportStartupProgress } from '../root/startupProgress';

/** Shown until the session and the register are settled; the splash window still covers it. */
export function WaitingView() {
  const { authReady } = useAppSelector((state) => state.app.state);
  const retry = useConnectionRetry();
  const stage = authReady ? 'Consultando o caixa...' : 'Verificando a sessão do operador...';

  // The splash window shows this once it has waited a few seconds.
  useEffect(() => {
    reportStartupProgress(retry ? `${stage}\n${connectionRetryText(retry)}` : stage);
  }, [stage, retry]);
  useEffect(() => () => reportStartupProgress(null), []);

  return (
    <Center h="100vh">
      <Stack align="center" gap="lg">
        <Image
          src="/assets/images/logo-bilhera.png"
          alt="Logo Bilhera"
          w={450}
          h={80}
          fit="contain"
        />
        <Loader size="xl" />
        <Text>Aguarde enquanto a aplicação é carregada...</Text>
        <ConnectionRetryNotice />
      </Stack>
    </Center>
  );
}
