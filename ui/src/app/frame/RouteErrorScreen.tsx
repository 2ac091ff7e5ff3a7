import { Button, Stack } from '@mantine/core';
import { IconHome } from '@tabler/icons-react';
import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import { logError } from '../../core/log';
import { FeedbackBox } from '../../widgets/FeedbackBox';
import { ScreenFrame } from './ScreenFrame';

function describe(notFound: boolean): { title: string; message: string } {
  if (notFound) {
    return {
      title: 'Tela não encontrada!',
      message: 'O endereço solicitado não existe neste aplicativo.',
    };
  }
  return {
    title: 'Erro ao exibir a tela!',
    message: 'Não foi possível exibir esta tela. Volte ao início e tente novamente.',
  };
}

/**
 * What the router shows for an unknown address or a screen that failed while drawing: the
 * frame stays, so the operator always has the header and a way back.
 */
export function RouteErrorScreen({
  failure,
  notFound = false,
}: {
  failure?: unknown;
  notFound?: boolean;
}) {
  const navigate = useNavigate();
  const { title, message } = describe(notFound);

  useEffect(() => {
    if (notFound) {
      logError('RouteError: ', '404 Not Found');
    } else {
      logError(
        'RouteError: ',
        failure instanceof Error ? (failure.stack ?? failure.message) : failure,
      );
    }
  }, [failure, notFound]);

  return (
    <ScreenFrame title={title}>
      <Stack gap="md" maw={640}>
        <FeedbackBox kind="error" message={message} />
        <Button size="lg" leftSection={<IconHome size={20} />} onClick={() => navigate('/')}>
          Voltar para o início
        </Button>
      </Stack>
    </ScreenFrame>
  );
}
