import { Anchor, Card, Group, Loader, SimpleGrid, Stack, Text, Title, Button } from '@mantine/core';
import { IconRefresh } from '@tabler/icons-react';
import { useState, type ReactNode } from 'react';
import { selectAuthUser } from '../../core/auth/authSlice';
import { logError } from '../../core/log';
import { invoke } from '../../native';
import { checkUpdate, selectAppInfoApp, selectAppInfoOs } from '../appSlice';
import { ScreenFrame } from '../frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../hooks';
import { MAKER_NAME, SELF_UPDATE, SUPPORT_LINK, SUPPORT_URL } from './buildSettings';
import { DiagnosticsExport } from './DiagnosticsExport';
import { pointOfSaleOf, serviceAddressOf } from './terminalIdentity';
import { API_URL } from '../../core/constants';

function Row({ label, children }: { label: string; children: ReactNode }) {
  return (
    <Group justify="space-between" wrap="nowrap" gap="md">
      <Text fw={600}>{label}</Text>
      <Text component="div" ta="right">
        {children}
      </Text>
    </Group>
  );
}

/** Route "/settings/about": who is logged in, the application's version and support. */
export function AboutScreen() {
  const dispatch = useAppDispatch();
  const user = useAppSelector(selectAuthUser);
  const app = useAppSelector(selectAppInfoApp);
  const os = useAppSelector(selectAppInfoOs);
  const [checking, setChecking] = useState(false);

  const lookForUpdate = async () => {
    setChecking(true);
    // A failed check is only logged (by the check itself); an available update opens the
    // frame's update dialog by itself.
    const found = await dispatch(checkUpdate());
    if (checkUpdate.fulfilled.match(found) && !found.payload.available) {
      try {
        await invoke('message_dialog', {
          title: 'Seu aplicativo está atualizado!',
          message: 'Você está utilizando a versão mais recente do aplicativo.',
          kind: 'info',
          button: 'Ok, entendi!',
        });
      } catch (failure) {
        logError('messageDialog.error: ', failure);
      }
    }
    setChecking(false);
  };

  return (
    <ScreenFrame>
      <SimpleGrid cols={{ base: 1, md: 2 }} spacing="md">
        <Card withBorder radius="md" padding="lg">
          <Stack gap="sm">
            <Title order={4}>Sobre o usuário</Title>
            <Row label="Nome">{user?.name ?? ''}</Row>
            <Row label="Conta">{user?.owner?.name ?? ''}</Row>
            <Row label="Ponto de venda">{pointOfSaleOf(user)}</Row>
          </Stack>
        </Card>
        <Card withBorder radius="md" padding="lg">
          <Stack gap="sm">
            <Title order={4}>Sobre o sistema</Title>
            <Text size="sm" c="dimmed">
              Aplicativo para venda e impressão de ingressos e fichas da plataforma Bilhera Tickets.
            </Text>
            <Row label="Versão do aplicativo">{app?.version ?? ''}</Row>
            <Row label="Versão do sistema">{os?.version ?? '-'}</Row>
            <Row label="Serviço">{serviceAddressOf(API_URL)}</Row>
            <Row label="Desenvolvido por">{MAKER_NAME}</Row>
            <Row label="Suporte">
              <Anchor href={SUPPORT_LINK} target="_blank" rel="noopener noreferrer">
                {SUPPORT_URL}
              </Anchor>
            </Row>
          </Stack>
          <Card.Section withBorder inheritPadding py="sm" mt="md">
            <Stack gap="sm">
              {!SELF_UPDATE ? (
                <Text size="sm" ta="center">
                  As atualizações automáticas estão desativadas nesta instalação.
                </Text>
              ) : checking ? (
                <Button fullWidth disabled leftSection={<Loader size="xs" color="gray" />}>
                  {' Verificando atualizações'}
                </Button>
              ) : (
                <Button
                  fullWidth
                  variant="light"
                  leftSection={<IconRefresh size={18} />}
                  onClick={() => void lookForUpdate()}
                >
                  {' Verificar atualizações'}
                </Button>
              )}
              <DiagnosticsExport />
            </Stack>
          </Card.Section>
        </Card>
      </SimpleGrid>
    </ScreenFrame>
  );
}
