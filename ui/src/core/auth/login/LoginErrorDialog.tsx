import { Button, Group, Modal, Text } from '@mantine/core';

export interface LoginErrorDialogProps {
  opened: boolean;
  error: string | null;
  onClose: () => void;
}

export function LoginErrorDialog({ opened, error, onClose }: LoginErrorDialogProps) {
  return (
    // No transition: the alert must be gone the moment it is dismissed, so the form is
    // usable again at once.
    <Modal
      opened={opened}
      onClose={onClose}
      title="Ops, há algo errado! :("
      centered
      returnFocus={false}
      transitionProps={{ duration: 0 }}
    >
      <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
        {error}
      </Text>
      <Group justify="flex-end" mt="md">
        <Button onClick={onClose}>Ok, entendi!</Button>
      </Group>
    </Modal>
  );
}
