import { ActionIcon, Text } from '@mantine/core';
import { IconLogout } from '@tabler/icons-react';
import { useNavigate } from 'react-router';
import { logOut } from '../../core/auth/authSlice';
import { openConfirmDialog } from '../../widgets/confirmDialog';
import { useAppDispatch } from '../hooks';

export function LogoutButton() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const confirmLogout = () =>
    openConfirmDialog({
      title: 'Tem certeza que deseja sair?',
      message: (
        <Text size="sm">
          O servidor de impressão será parado e sua sessão no aplicativo será encerrada.
          <br />
          <br />
          Você será redirecionado para a tela de login.
        </Text>
      ),
      focusConfirm: true,
      onConfirm: () => {
        void dispatch(logOut());
        navigate('/login');
      },
    });
  return (
    <ActionIcon variant="default" size="lg" aria-label="Sair" onClick={confirmLogout}>
      <IconLogout size={18} />
    </ActionIcon>
  );
}
