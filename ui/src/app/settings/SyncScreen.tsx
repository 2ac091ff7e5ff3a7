import { Button, Group, Loader } from '@mantine/core';
import { IconRefresh } from '@tabler/icons-react';
import { refreshUser, selectAuthStatus } from '../../core/auth/authSlice';
import { notifications } from '@mantine/notifications';
import { showToast } from '../../widgets/toast';
import { ScreenFrame } from '../frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../hooks';

/** Route "/settings/sync": reloads the point of sale's configuration (the user record). */
export function SyncScreen() {
  const dispatch = useAppDispatch();
  const syncing = useAppSelector(selectAuthStatus) === 'loading';

  const synchronise = async () => {
    try {
      await dispatch(refreshUser()).unwrap();
      showToast({ kind: 'success', message: 'Configurações sincronizadas com sucesso!' });
    } catch (failure) {
      const text = typeof failure === 'string' ? failure : String(failure ?? '');
      notifications.show({
        color: 'red',
        message: (
          <span style={{ whiteSpace: 'pre-line' }}>
            {`Não foi possível sincronizar as configurações!\n${text}`}
          </span>
        ),
      });
    }
  };

  return (
    <ScreenFrame
      title="Sincronizar configurações"
      description="A sincronização de configurações é feita automaticamente sempre que o aplicativo é iniciado, porém você pode forçar a sincronização a qualquer momento."
    >
      <Group>
        {syncing ? (
          <Button disabled leftSection={<Loader size="xs" color="gray" />}>
            {' Sincronizando configurações'}
          </Button>
        ) : (
          <Button leftSection={<IconRefresh size={18} />} onClick={() => void synchronise()}>
            {' Sincronizar agora'}
          </Button>
        )}
      </Group>
    </ScreenFrame>
  );
}
