import { Button, Card, Loader, Modal, Stack, Text, Title } from '@mantine/core';
import { IconDownload } from '@tabler/icons-react';
import { useState } from 'react';
import { FeedbackBox } from '../../widgets/FeedbackBox';
import { installUpdate, selectUpdater, unsetUpdater } from '../appSlice';
import { useAppDispatch, useAppSelector } from '../hooks';

/**
 * The update offer every screen frame carries: opens when the updater record says an update is
 * available, stays open while it installs; closing it forgets the offer until the next check.
 */
export function UpdateDialog() {
  const dispatch = useAppDispatch();
  const updater = useAppSelector(selectUpdater);
  const available = updater?.available ?? false;
  const updating = updater?.status === 'updating';
  const [opened, setOpened] = useState(false);
  // Follows each change of `available` (React's pattern for state derived from a change): a new
  // check that finds nothing, or is still asking, leaves no empty dialog open.
  const [seenAvailable, setSeenAvailable] = useState(false);
  if (available !== seenAvailable) {
    setSeenAvailable(available);
    setOpened(available);
  }

  // While the install runs the dialog stays: its outcome, a failure too, is shown here.
  const close = () => {
    if (updating) return;
    setOpened(false);
    dispatch(unsetUpdater());
  };

  return (
    <Modal
      opened={opened || updating}
      onClose={close}
      withCloseButton={!updating}
      closeOnEscape={!updating}
      closeOnClickOutside={!updating}
      title="Atualização disponível!"
      centered
      transitionProps={{ duration: 0 }}
    >
      {updater?.available &&
        (updater.error ? (
          <FeedbackBox title="Ops, não foi possível atualizar! :(" message={updater.error} />
        ) : (
          <Card withBorder radius="md">
            <Stack gap="sm">
              <Title order={4}>{`Versão ${updater.version}`}</Title>
              <Text size="sm">Confira abaixo as principais novidades desta nova versão:</Text>
              <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
                {updater.notes}
              </Text>
              {updating ? (
                <Button fullWidth disabled leftSection={<Loader size="xs" color="gray" />}>
                  {' Atualizando...'}
                </Button>
              ) : (
                <Button
                  fullWidth
                  leftSection={<IconDownload size={18} />}
                  onClick={() => void dispatch(installUpdate())}
                >
                  {' Atualizar agora'}
                </Button>
              )}
            </Stack>
          </Card>
        ))}
    </Modal>
  );
}
