import { Box, Button, Card, Center, Container, Image, Stack, Text, Title } from '@mantine/core';
import { useConnectionRetry } from '../../api/connectionRetries';
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAppDispatch, useAppSelector } from '../../../app/hooks';
import { ConnectionRetryNotice } from '../../../widgets/ConnectionRetryNotice';
import { FeedbackBox } from '../../../widgets/FeedbackBox';
import { ThemeButton } from '../../../widgets/ThemeButton';
import { logIn, selectAuth } from '../authSlice';
import { LoginErrorDialog } from './LoginErrorDialog';
import { LoginForm } from './LoginForm';

export function LoginScreen() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const { status, error, sessionExpired } = useAppSelector(selectAuth);
  const version = useAppSelector((state) => state.app.info?.app.version);
  const [alertOpened, setAlertOpened] = useState(false);
  const passwordRef = useRef<HTMLInputElement>(null);
  // The running log-in, which "Cancelar" aborts while the service cannot be reached.
  const attempt = useRef<{ abort: () => void } | null>(null);
  const retrying = useConnectionRetry() !== null;
  const busy = status === 'loading' || status === 'logged';

  // Back to the password once the operator has read why the login was refused.
  const closeAlert = () => {
    setAlertOpened(false);
    requestAnimationFrame(() => {
      passwordRef.current?.focus();
      passwordRef.current?.select();
    });
  };

  useEffect(() => {
    if (status === 'logged') navigate('/');
  }, [status, navigate]);

  // Each new failure opens the dialog again.
  useEffect(() => {
    if (status === 'error' && error) setAlertOpened(true);
  }, [status, error]);

  return (
    <Box mih="100vh" pos="relative" py="xl" style={{ display: 'flex', alignItems: 'center' }}>
      <Box pos="absolute" top={16} right={16}>
        <ThemeButton />
      </Box>
      <Container size={500} w="100%">
        <Stack gap="xl">
          <Center>
            <Image src="/assets/images/logo-bilhera.png" alt="Logo Bilhera" w={320} />
          </Center>
          <Card withBorder radius="lg" padding="xl" shadow="sm">
            <Stack gap={6} mb="lg">
              <Title order={2} fz="h3">
                Ponto de Venda
              </Title>
              <Text c="dimmed" size="sm">
                Informe os dados de acesso do usuário do ponto de venda criado na plataforma Bilhera
                Tickets.
              </Text>
            </Stack>
            {sessionExpired && (
              <Box mb="md">
                <FeedbackBox
                  kind="warning"
                  title="Sessão encerrada!"
                  message="Sessão inválida ou expirada. Faça o login e tente novamente."
                />
              </Box>
            )}
            <LoginForm
              busy={busy}
              onSubmit={(values) => {
                attempt.current = dispatch(logIn(values));
              }}
              passwordRef={passwordRef}
            />
            <Stack mt="sm" gap="xs" align="center">
              <ConnectionRetryNotice />
              {busy && retrying && (
                <Button variant="default" onClick={() => attempt.current?.abort()}>
                  Cancelar
                </Button>
              )}
            </Stack>
          </Card>
        </Stack>
      </Container>
      <Text size="xs" c="dimmed" ta="center" pos="absolute" bottom={12} left={0} right={0}>
        {version ? `v${version}` : ''}
      </Text>
      <LoginErrorDialog opened={alertOpened} error={error} onClose={closeAlert} />
    </Box>
  );
}
